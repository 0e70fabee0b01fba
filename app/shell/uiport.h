// The UI port: every question, message, wait, meter and pick-list of the application's logic
// goes through one small interface, so the logic runs and is tested without windows. The
// Windows program installs a port built on the window core; tests install a scripted one
// (scriptedport.h); until either is installed a console port answers with the defaults.
//
// Texts reach the port as the application builds them (code page 1252, accents included),
// lines separated by "\n".
//
// Frozen: the port holds the shared questions, messages, waits, meters and pick-lists and
// takes no more methods. A screen of its own (a form, a browse, a parameter dialog) gets a
// small interface and a model beside its logic (app/<subsystem>/), its logic tested natively
// against a scripted fake of that interface; its window side, built with the dialog kit
// (source/kit), goes in app/<subsystem>/screens/ (Windows only). See app/README.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app::ui {

enum class Icon { Info, Alert, Stop };

// A message with buttons (ALERT, DECIS and the yes/no questions).
struct Choice {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    int defaultButton = 1;      // 1-based
    bool monospaced = false;    // ALERTCOURR
};

// A modal pick-list over rows of texts (record pick-lists, the company pick).
struct PickList {
    std::string title;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    int start = 0;              // 0-based row that has the focus when it opens
    std::string heading{};      // a line shown above the list, when not empty
};

// The error dialog: what it shows and which ways out it offers. Printing the text and
// browsing the log happen inside the dialog; the port answers the way out chosen.
struct ErrorDialog {
    std::string title;
    std::string errorName;               // "   Nombre del error: ..." line
    std::vector<std::string> calls;      // the call lines, innermost first
    std::string printText;               // what "&Imprimir" prints
    bool canRetry = false;
    bool canDefault = false;
};
enum class ErrorChoice { Exit, Retry, Omit };

// A dialog of one text field and a set of radio options (the format library's dialog): the
// port shows `field` and `option`, lets the operator change them and answers true for the
// accept button (with the field and option as left), false for the way out.
struct FieldAndOptions {
    std::string title;
    std::string fieldPrompt;
    std::string field;
    std::vector<std::string> options;
    int option = 1;             // 1-based
    std::string acceptButton = "&Aceptar";   // the captions of the two buttons
    std::string cancelButton = "&Cancelar";
};

// Groups of radio options: each group's labels and its 1-based choice.
struct OptionGroup {
    std::vector<std::string> labels;
    int choice = 1;
};
struct OptionGroups {
    std::string title;
    std::vector<OptionGroup> groups;
    std::string message{};      // a text shown above the groups
    std::string acceptButton = "&Aceptar";   // the captions of the two buttons
    std::string cancelButton = "&Cancelar";
};

// "Desde: dd-mm-yyyy\nHasta: dd-mm-yyyy", the text of a date range shown without a dialog.
std::string dateRangeText(int64_t from, int64_t to);

class Port {
public:
    virtual ~Port() = default;

    // Shows the message with its buttons; the 1-based button chosen, 0 when closed otherwise.
    virtual int choose(const Choice& c) = 0;
    // A yes/no question with the given button texts: true for the first.
    virtual bool askYesNo(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& no) {
        return choose(Choice{title, message, {yes, no}, 1, false}) == 1;
    }
    // A message box with one OK button.
    virtual void inform(Icon icon, const std::string& title, const std::string& message) = 0;

    // The modeless wait message: opened, its text changed, closed.
    virtual void waitOpen(const std::string& text) = 0;
    virtual void waitText(const std::string& text) = 0;
    virtual void waitClose() = 0;

    // A progress meter with a text line.
    virtual void meterOpen(const std::string& title, const std::string& text, int total) = 0;
    virtual void meterText(const std::string& text) = 0;
    virtual void meterSet(int done, int total) = 0;
    virtual void meterClose() = 0;

    // 0-based row chosen, -1 when cancelled.
    virtual int pickRow(const PickList& list) = 0;
    // The company pick (SELEEMPR): 0-based row chosen, -1 when the dialog was left without one.
    virtual int pickCompany(const PickList& list) = 0;

    virtual ErrorChoice errorChoice(const ErrorDialog& d) = 0;

    // The date-range dialog: `from` and `to` (Julian days, 0 empty) come in as the proposal and
    // go out as the operator left them; true only for the accept button. Without a dialog of
    // its own a port asks whether to take the proposal.
    virtual bool askDateRange(const std::string& title, int64_t& from, int64_t& to) {
        return confirmDateRange(title, from, to);
    }
    // The same dialog with both dates read-only and the focus on the accept button.
    virtual bool confirmDateRange(const std::string& title, int64_t from, int64_t to) {
        return choose(Choice{title, dateRangeText(from, to), {"&Aceptar", "&Cancelar"}, 1, false}) == 1;
    }
    // A dialog of one date field closed by its one button (the payroll date): `date` comes in
    // as the proposal and goes out as left (0 when emptied). Without a dialog of its own a
    // port keeps the proposal.
    virtual void askDate(const std::string& title, int64_t& date) { (void)title; (void)date; }
    // A dialog of groups of radio options (the general parameters): the port lets the operator
    // change each group's choice and answers true for the save button, false for the way out.
    // Without a dialog of its own a port changes nothing.
    virtual bool chooseOptions(OptionGroups& d) { (void)d; return false; }
    // The field-and-options dialog; without a window core it is left at once.
    virtual bool fieldAndOptions(FieldAndOptions& d) { (void)d; return false; }

    // The message bar and toolbar texts follow the state (date, company): nothing natively.
    virtual void refreshBars() {}
};

// The port in use (a console port until one is installed).
Port& port();
// Installs a port; returns the previous one (null when it was the built-in console port).
std::unique_ptr<Port> installPort(std::unique_ptr<Port> p);

// Answers every question with its default and writes what it shows to standard error: the
// native program's port until the window core provides one.
class ConsolePort : public Port {
public:
    int choose(const Choice& c) override;
    void inform(Icon icon, const std::string& title, const std::string& message) override;
    void waitOpen(const std::string& text) override;
    void waitText(const std::string& text) override;
    void waitClose() override {}
    void meterOpen(const std::string& title, const std::string& text, int total) override;
    void meterText(const std::string&) override {}
    void meterSet(int, int) override {}
    void meterClose() override {}
    int pickRow(const PickList& list) override;
    int pickCompany(const PickList& list) override;
    ErrorChoice errorChoice(const ErrorDialog& d) override;
};

}  // namespace app::ui
