// The loan screen (PRESTAMOS): an employee's loans of a cut date over "Dlg_Noved" titled
// "Registro de Préstamos a Trabajadaores", and the form of one loan, "Dlg_Prestam2"
// "Registro de Préstamo". The logic (loans.cpp) fills the models; the window side implements
// the interface, and natively a scripted fake stands in.
//
// Only loans of the current period (the next to post) are added, changed or deleted; a loan
// that has had payments (its balance is no longer its amount) is neither changed nor
// deleted. Each write locks the loan's row within a bound: a row held elsewhere is refused
// with a message and the form stays open with what was typed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/novelties/currentperiod.h"
#include "runtime/lib/uitext.h"

namespace app::novelties {

inline constexpr const char* kLoansTitle = rt::uiText<u8"Registro de Préstamos a Trabajadaores">;
inline constexpr const char* kLoanFormTitle = rt::uiText<u8"Registro de Préstamo">;

// A row of the grid (110): "Fecha_Prm", "Monto", "Valor Cuota", "Núm.Cuotas",
// "Frecuencia Cuota", "Saldo".
struct LoanLine {
    int64_t record = 0;
    int64_t date = 0;
    double amount = 0, instalment = 0;
    int count = 0;
    char frequency = 'Q';   // 'Q' fortnightly, 'M' monthly
    double balance = 0;
};
// "Quincenal" or "Mensual".
const char* frequencyWord(char frequency);

// "Dlg_Prestam2": date (101, within the current period), amount (102), instalment (103), the
// number of instalments shown (106), frequency (110 fortnightly, 111 monthly).
struct LoanForm {
    int64_t date = 0;
    double amount = 0, instalment = 0;
    int count = 0;
    char frequency = 'Q';
    int64_t periodStart = 0, periodEnd = 0;   // XDESDE .. XHASTA
    // "&Actualizar": writes the loan; false (the operator told why) keeps the form open.
    std::function<bool(const LoanForm&)> save;
};
// The amount or the instalment typed: the number of instalments follows (0 when the
// instalment is not above 0 or exceeds the amount).
void loanAmountsTyped(LoanForm& f);

class LoansEntry;
struct LoansEntryForm {
    LoansEntry* entry = nullptr;
};

class LoansScreen {
public:
    virtual ~LoansScreen() = default;
    // "Dlg_Noved" until "&Salir": the operator works through the entry.
    virtual void run(LoansEntryForm& form) = 0;
    // "Dlg_Prestam2" until "&Actualizar" saved (true) or "&Salir" (false).
    virtual bool edit(LoanForm& form) = 0;
};

// What the loan list shows and does, over the tables PRESTAMOS opens.
class LoansEntry : public EmployeeOnCutDate {
public:
    // NMFECNOM, NMCTATRA and the loans (PRESTAMO), the current period and the first employee;
    // false (all closed again) when a table could not be opened.
    bool open();
    void close();

    const std::vector<LoanLine>& lines() const { return lines_; }
    // "&Nuevo", "&Modificar" (a line; a double click too), "&Borrar" (a line): true when a row
    // was written or deleted.
    bool add(LoansScreen& screen);
    bool change(size_t line, LoansScreen& screen);
    bool remove(size_t line);

private:
    void refresh() override;
    std::vector<LoanLine> lines_;
};

// ACTUA_PRESTAM: the loan written, locked: 'I' appends a new loan of `employee` (balance =
// amount, cut date = the payroll date); 'M' rewrites the row `loan.record` (its cut date
// kept, its balance the new amount). The count, the last instalment's value and date are
// worked out here. False, with the operator told, when the loan has no instalments, has had
// payments, or its row is held elsewhere.
bool writeLoan(char action, const std::string& employee, const LoanLine& loan);

// PRESTAMOS: the screen (nothing without a window side).
void runLoans();

}  // namespace app::novelties
