// The payroll date (MOD0601), the general parameters (NOM0606) and the working week
// (SETSEMANA); the first two through their window side ("PonFech1", "ParamGener") when one
// is installed, else, as the working week, through the UI port; DIA and TRAENOM.
#include <cctype>
#include <string>

#include "app/payroll/globals.h"
#include "app/shell/calendar.h"
#include "app/payroll/library.h"
#include "app/payroll/paydateform.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/periods.h"
#include "app/payroll/utilities.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/memfile.h"
#include "runtime/runtime.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr const char* kRoundingFile = "REDONDO.MEM";
constexpr const char* kTransportFile = "DescQuin.mem";
constexpr const char* kWeekFile = "TarvelParm.mem";
constexpr const char* kWeekWarning =
    rt::uiText<u8"Este es un proceso que debe ser utilizado sólo al iniciar su empresa. Sin embargo, si desea cambiar la "
    "semana laboral, deberá reeditar las Novedades que tenga pendientes, aún no actualizadas en el "
    "histórico, para que la nueva configuración surta efecto, el cual se reflejará a partir del "
    "período en que se encuentra actualmente.">;

int64_t today() { return rt::lib::today(); }

// The company folder chosen, or empty after telling the operator to choose one.
std::string chosenCompanyFolder() {
    // Trimmed first, so a folder name of blanks counts as none chosen. Callers stop on the empty
    // result, before any variable or file is touched.
    std::string folder = rt::lib::trimmed(pub::XG_CAMINO.text());
    if (folder.empty()) msgAlert("Debe seleccionar una empresa para continuar", kAttention);
    return folder;
}

// DIA() -> the day of G_FECHA as its two characters.
Value fnDia(rt::Frame&) { return Value::string(pub::G_FECHA.text().substr(0, 2)); }

// TRAENOM(type) -> the payroll type's name.
Value fnTraeNom(rt::Frame& f) { return Value::string(payTypeName(f.arg(1).isString() ? f.arg(1).str() : "")); }

}  // namespace

// A date of zero or less counts as not chosen and gives way to `todayDate`; either one then goes
// through cutDate for the pay type. Today comes in as an argument, so the result does not depend
// on reading the clock here.
int64_t payrollDateFor(char type, int64_t chosen, int64_t todayDate) {
    return cutDate(type, chosen > 0 ? chosen : todayDate);
}

void changePayrollDate() {
    // The date edited is the private XFECHA, which a script's dialog may also bind.
    pub::XFECHA.setInCaller(Value::date(payDate()));
    // Read back from the variable just seeded with the current payroll date, so a dialog left
    // unchanged starts and ends on that date.
    int64_t chosen = pub::XFECHA.get().julian();
    if (PayrollSettingsScreen* screen = ui::screen<PayrollSettingsScreen>()) {
        PayDateForm form{chosen};
        screen->payDate(form);
        chosen = form.date;
    } else {
        // Neither branch reports a cancel: whatever date `chosen` holds afterwards is applied, and
        // an emptied one becomes today's in payrollDateFor.
        ui::port().askDate("Cambio de Fecha", chosen);
    }
    // XFECHA keeps the date as chosen, while G_FECHA and D_FECHA below take the cut date, which
    // may be another day.
    pub::XFECHA.set(Value::date(chosen));
    int64_t d = payrollDateFor(payType(), chosen, today());
    // The same day is stored as text and as a date, and the two must change together. DIA returns
    // the first two characters of this text, so it has to begin with the day. Both are set before
    // putCurrentPeriod runs.
    pub::G_FECHA.set(Value::string(payDateText(d)));
    pub::D_FECHA.set(Value::date(d));
    // The current period's bounds are those of the payroll date: formulas read them.
    putCurrentPeriod();
    showPayTypeOnBar();
    ui::port().refreshBars();
}

void editGeneralParameters() {
    std::string folder = chosenCompanyFolder();
    if (folder.empty()) return;
    // Choices count from 1, and the two flags map opposite ways: G_REDONDEO true is choice 1,
    // LDESCQUINC true is choice 2. The tests after the dialog reverse exactly this, so reordering
    // the options means changing both places.
    ParametersForm form{pub::G_REDONDEO.logical() ? 1 : 2, pub::LDESCQUINC.logical() ? 2 : 1};
    if (PayrollSettingsScreen* screen = ui::screen<PayrollSettingsScreen>()) {
        // A refusal here or in the port's dialog returns before the variables and files change, so
        // the old parameters stay in force.
        if (!screen->parameters(form)) return;
    } else {
        ui::OptionGroups d{rt::uiText<u8"Parámetros Generales">,
                           {{{"Redondear los valores a unidades", "Valores con dos decimales"}, form.rounding},
                            {{"Subsidio de transporte por mes", "Subsidio de transporte por quincena"}, form.transport}}};
        d.acceptButton = "&Grabar";
        if (!ui::port().chooseOptions(d)) return;
        // The groups are read back by position: rounding first, transport second, as they were
        // listed above.
        form = {d.groups[0].choice, d.groups[1].choice};
    }
    pub::G_REDONDEO.set(Value::logical(form.rounding == 1));
    pub::LDESCQUINC.set(Value::logical(form.transport == 2));
    // Each file is replaced whole (written aside, then renamed into place).
    rt::saveMemFile(rt::paths::resolve(folder + kRoundingFile), "G_REDONDEO");
    // Each variable goes to its own file in the company folder, after both have been set in
    // memory.
    rt::saveMemFile(rt::paths::resolve(folder + kTransportFile), "LDESCQUINC");
}

void editWorkingWeek() {
    std::string folder = chosenCompanyFolder();
    if (folder.empty()) return;
    WorkingWeekForm form{kWeekWarning, pub::LWKSABADO.logical() ? 2 : 1};
    // Three outcomes: empty means the question has not been put yet, false that it was declined,
    // true that it was accepted.
    std::optional<bool> shown;
    if (PayrollSettingsScreen* screen = ui::screen<PayrollSettingsScreen>()) shown = screen->workingWeek(form);
    // Reached with no screen installed, or with one that gave no answer; the port then asks the
    // same question. Past this block `shown` holds a value, which the dereference below relies on.
    if (!shown) {
        ui::OptionGroups d{"Semana Laboral",
                           {{{rt::uiText<u8"Semana de cinco días">, rt::uiText<u8"Semana de seis días">}, form.choice}},
                           kWeekWarning};
        shown = ui::port().chooseOptions(d);
        // The dialog works on its own copy of the choice, so it is copied back; after a refusal it
        // goes unused.
        form.choice = d.groups[0].choice;
    }
    if (!*shown) return;
    // Choice 2 is the six-day week: LWKSABADO true opens the form on 2, and accepting it unchanged
    // stores true again.
    Value six = Value::logical(form.choice == 2);
    pub::LWKSABADO.set(six);
    Value ini = pub::OINI.get();
    // The setting is also handed to the OINI object when there is one; without it, the variable
    // and the company's file still receive the value.
    if (ini.isObject()) sel::Set(ini, {Value::string("main"), Value::string("WkSabado"), six});
    rt::saveMemFile(rt::paths::resolve(folder + kWeekFile), "LWKSABADO");
}

std::string payTypeName(const std::string& letter) {
    // Each name fills ten characters, in the order of the letters below, so a letter's position
    // times ten is where its name starts. A new type needs a letter and a padded name at the same
    // place in both.
    static const std::string kWords = "Semanal   Quincenal Mensual   Otra      ";
    static const std::string kLetters = "SQMO";
    if (letter.empty()) return "Indefinida";
    // Only the first character counts, in either case. The cast to unsigned char is needed because
    // toupper is undefined for negative values, which accented letters can have as plain char.
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
    size_t at = kLetters.find(c);
    if (at == std::string::npos) return "Indefinida";
    // For "q", the letter Q is at 1, so characters 10 to 19 are taken and trimmed to "Quincenal";
    // O at 3 starts at 30 and gives "Otra".
    return rt::lib::trimmed(kWords.substr(at * 10, 10));
}

void registerPayDateFunctions() {
    // The three dialogs are registered as procedures, while DIA and TRAENOM take a frame and
    // return a value.
    static constexpr rt::NamedFunction kFunctions[] = {
        rt::defineProcedure<changePayrollDate>("MOD0601"), rt::defineProcedure<editGeneralParameters>("NOM0606"),
        rt::defineProcedure<editWorkingWeek>("SETSEMANA"), {"DIA", fnDia}, {"TRAENOM", fnTraeNom},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
