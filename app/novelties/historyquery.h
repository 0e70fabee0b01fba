// NOM0306: the employee history query "Dlg_Hist": an employee (101) and a concept (102), the
// first history row of the pair (start, end and amount, 103-105) and the concept's variation
// messages with that row's values.
#pragma once

#include <cstdint>
#include <string>

#include "app/payroll/variations.h"

namespace app::novelties {

class HistoryQuery {
public:
    // The concepts, descriptions, variations, employees and history; false (all closed again)
    // when a table could not be opened or the history is empty (the operator told).
    bool open();
    void close();

    const std::string& employee() const { return employee_; }
    const std::string& conceptCode() const { return concept_; }
    // A typed code: taken when it is on file, else its pick-list opens.
    void typeEmployee(const std::string& code);
    void typeConcept(const std::string& code);

    int64_t from() const { return from_; }
    int64_t to() const { return to_; }
    double amount() const { return amount_; }
    const payroll::ValueList& messages() const { return messages_; }

private:
    void refresh();
    std::string employee_, concept_;
    int64_t from_ = 0, to_ = 0;
    double amount_ = 0;
    payroll::ValueList messages_;
};

struct HistoryQueryForm {
    HistoryQuery* query = nullptr;
};

class HistoryQueryScreen {
public:
    virtual ~HistoryQueryScreen() = default;
    // "Dlg_Hist" until "&Salir".
    virtual void run(HistoryQueryForm& form) = 0;
};

void runHistoryQuery();
void registerHistoryQueryFunctions();   // NOM0306

}  // namespace app::novelties
