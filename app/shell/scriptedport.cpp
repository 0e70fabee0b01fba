// The scripted port of the tests.
#include "app/shell/scriptedport.h"

#include <tuple>

#include "app/shell/calendar.h"

namespace app::ui {

// Calls that show something append a Shown entry to shown_, and those that need a reply then take
// it from queues filled beforehand. Button and row replies share the one queue answers_, so the
// script must follow the order in which the tested code opens its asking dialogs. Typed dates and
// options wait in queues of their own, so an editable range can use up one entry from each.
// Notices, waits and meters use up no answer.
const Shown& ScriptedPort::last() const {
    static const Shown none;
    // The static empty entry keeps the returned reference valid when nothing was shown. A
    // reference into shown_ may dangle once another dialog is recorded.
    return shown_.empty() ? none : shown_.back();
}

int ScriptedPort::next(int whenEmpty) {
    if (answers_.empty()) return whenEmpty;
    int n = answers_.front();
    answers_.pop_front();
    return n;
}

int ScriptedPort::choose(const Choice& c) {
    shown_.push_back({"choose", c.title, c.message, c.buttons});
    return next(0);
}

bool ScriptedPort::askYesNo(const std::string& title, const std::string& message, const std::string& yes,
                            const std::string& no) {
    shown_.push_back({"yesno", title, message, {yes, no}});
    // Only 1, the first button, means yes, so an exhausted script (0) reads as no.
    return next(0) == 1;
}

void ScriptedPort::inform(Icon icon, const std::string& title, const std::string& message) {
    const char* kind = icon == Icon::Info ? "info" : icon == Icon::Alert ? "alert" : "stop";
    shown_.push_back({kind, title, message, {}});
}

void ScriptedPort::waitOpen(const std::string& text) {
    waitText_ = text;
    shown_.push_back({"wait", "", text, {}});
}

void ScriptedPort::waitText(const std::string& text) {
    waitText_ = text;
    shown_.push_back({"wait", "", text, {}});
}

void ScriptedPort::waitClose() { waitText_.clear(); }

void ScriptedPort::meterOpen(const std::string& title, const std::string& text, int) {
    meterDone_ = 0;
    meterShowing_ = true;
    shown_.push_back({"meter", title, text, {}});
}

void ScriptedPort::meterText(const std::string& text) { shown_.push_back({"meter", "", text, {}}); }

void ScriptedPort::meterSet(int done, int) { meterDone_ = done; }

void ScriptedPort::meterClose() { meterShowing_ = false; }

int ScriptedPort::pickRow(const PickList& list) {
    shown_.push_back({"pick", list.title, list.heading, list.columns});
    // Rows count from 0, so the empty script needs -1 to mean that no row was picked.
    return next(-1);
}

int ScriptedPort::pickCompany(const PickList& list) {
    shown_.push_back({"company", list.title, "", list.columns});
    return next(-1);
}

ErrorChoice ScriptedPort::errorChoice(const ErrorDialog& d) {
    std::vector<std::string> buttons{"&Imprimir", "&Mas...", "&Salir"};
    if (d.canRetry) buttons.push_back("&Reintentar");
    if (d.canDefault) buttons.push_back("&Omitir");
    shown_.push_back({"error", d.title, d.errorName, buttons});
    return static_cast<ErrorChoice>(next(static_cast<int>(ErrorChoice::Exit)));
}

bool ScriptedPort::askDateRange(const std::string& title, int64_t& from, int64_t& to) {
    // Recorded before the typed range is applied, so the entry holds the dates the dialog
    // proposed.
    shown_.push_back({"range", title, dateRangeText(from, to), {"&Aceptar", "&Cancelar"}});
    if (!dateRanges_.empty()) {
        // The typed range reaches the caller even when the answer below makes the call return
        // false.
        std::tie(from, to) = dateRanges_.front();
        dateRanges_.pop_front();
    }
    return next(0) == 1;
}

bool ScriptedPort::confirmDateRange(const std::string& title, int64_t from, int64_t to) {
    shown_.push_back({"range", title, dateRangeText(from, to), {"&Aceptar", "&Cancelar"}});
    return next(0) == 1;
}

void ScriptedPort::askDate(const std::string& title, int64_t& date) {
    shown_.push_back({"date", title, app::payDateText(date), {"&Aceptar"}});
    if (!dates_.empty()) {
        date = dates_.front();
        dates_.pop_front();
    }
}

bool ScriptedPort::chooseOptions(OptionGroups& d) {
    std::vector<std::string> labels;
    for (const OptionGroup& g : d.groups) labels.insert(labels.end(), g.labels.begin(), g.labels.end());
    shown_.push_back({"options", d.title, d.message, labels});
    if (!options_.empty()) {
        // Pairs choices with groups until the shorter list ends: with three groups and {2, 1}, the
        // third keeps its proposed choice.
        for (size_t i = 0; i < d.groups.size() && i < options_.front().size(); ++i) d.groups[i].choice = options_.front()[i];
        options_.pop_front();
    }
    return next(0) == 1;
}

}  // namespace app::ui
