// The UI port of the Windows program: each call shown as a window of the window library.
#include "app/winport/windowport.h"

#include <windows.h>

#include "app/winport/datedialog.h"
#include "app/winport/errordialog.h"
#include "app/winport/listdialog.h"
#include "app/winport/optionsdialog.h"
#include "app/winport/progresswindow.h"
#include "app/shell/mainframe.h"
#include "app/shell/publics.h"
#include "source/controls/alert.h"
#include "source/base/msgbox.h"

namespace app::winport {

namespace {
namespace windowport_local {

// The switch has no default, so a value outside the three named icons ends at the last return: a
// box with OK and no picture.
UINT boxStyle(ui::Icon icon) {
    switch (icon) {
        case ui::Icon::Info: return MB_ICONINFORMATION | MB_OK;
        case ui::Icon::Alert: return MB_ICONEXCLAMATION | MB_OK;
        case ui::Icon::Stop: return MB_ICONSTOP | MB_OK;
    }
    return MB_OK;
}

// The order matters: askDateRange reads field 0 back as the start and field 1 as the end.
std::vector<DateField> rangeFields(int64_t from, int64_t to) { return {{"Desde:", from}, {"Hasta:", to}}; }

// Between calls it keeps nothing but the wait and meter windows, which are independent and may
// both be open.
class WindowPort : public ui::Port {
public:
    // The application's message dialog with its buttons.
    int choose(const ui::Choice& c) override {
        std::vector<std::string> buttons = c.buttons.empty() ? std::vector<std::string>{"&Aceptar"} : c.buttons;
        // Counted from 1 and checked against the list after "&Aceptar" was filled in: with two
        // buttons 2 stays 2, while 0 or 3 becomes 1.
        int def = c.defaultButton >= 1 && c.defaultButton <= static_cast<int>(buttons.size()) ? c.defaultButton : 1;
        return win::runAlert({c.message, buttons, c.title, def, c.monospaced});
    }

    void inform(ui::Icon icon, const std::string& title, const std::string& message) override {
        win::messageBox(message, title, boxStyle(icon));
    }

    void waitOpen(const std::string& text) override {
        // The old window must go first: assignment alone would build the new one while the old
        // still stood.
        wait_.reset();
        wait_ = std::make_unique<ProgressWindow>(ProgressWindow::Kind::Wait, std::string(), text, 0);
    }
    void waitText(const std::string& text) override {
        // A text that arrives before waitOpen or after waitClose is dropped, so callers need not
        // track the window.
        if (wait_) wait_->setText(text);
    }
    void waitClose() override { wait_.reset(); }

    void meterOpen(const std::string& title, const std::string& text, int total) override {
        meter_.reset();
        meter_ = std::make_unique<ProgressWindow>(ProgressWindow::Kind::Meter, title, text, total);
    }
    void meterText(const std::string& text) override {
        if (meter_) meter_->setText(text);
    }
    void meterSet(int done, int total) override {
        // setProgress clamps the position to 0..total, so 120 of 100 shows a full bar.
        if (meter_) meter_->setProgress(done, total);
    }
    void meterClose() override { meter_.reset(); }

    int pickRow(const ui::PickList& list) override { return runListDialog(list); }
    int pickCompany(const ui::PickList& list) override { return runListDialog(list); }

    ui::ErrorChoice errorChoice(const ui::ErrorDialog& d) override { return runErrorDialog(d); }

    bool askDateRange(const std::string& title, int64_t& from, int64_t& to) override {
        // The dialog edits this copy; the caller's dates are written after acceptance, so a cancel
        // leaves them untouched.
        DateDialog d{title, rangeFields(from, to)};
        if (!runDateDialog(d)) return false;
        from = d.fields[0].date;
        to = d.fields[1].date;
        return true;
    }
    bool confirmDateRange(const std::string& title, int64_t from, int64_t to) override {
        // The dates came by value and nothing is copied back: the answer is the whole result.
        DateDialog d{title, rangeFields(from, to), true};
        return runDateDialog(d);
    }
    void askDate(const std::string& title, int64_t& date) override {
        DateDialog d{title, {{"Fecha:", date}}, false, false};
        // With no return value, the caller sees a cancel just as an unchanged date.
        if (runDateDialog(d)) date = d.fields[0].date;
    }

    bool chooseOptions(ui::OptionGroups& d) override { return runOptionsDialog(d); }
    bool fieldAndOptions(ui::FieldAndOptions& d) override { return runFieldAndOptionsDialog(d); }

    // The toolbar's company and payroll-date labels follow the state.
    void refreshBars() override {
        // The publics are read afresh on every call, so set them before asking for the refresh.
        app::repaintToolbar(app::var("G_EMPRESA"), app::var("G_FECHA"), app::var("CELTIPNOM"));
    }

private:
    // Null means closed. The port owns both windows, so they go when it does.
    std::unique_ptr<ProgressWindow> wait_, meter_;
};

}  // namespace windowport_local
}  // namespace

// The class is local to this file; callers reach it through ui::Port and own the result.
std::unique_ptr<ui::Port> makeWindowPort() { return std::make_unique<windowport_local::WindowPort>(); }

}  // namespace app::winport
