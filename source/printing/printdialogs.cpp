// The print dialog and the printer set-up dialog (see printdialogs.h), built with the kit in
// memory: every printer of the layer in a list, then the pages and copies, or the orientation.
#include "source/printing/printdialogs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "source/kit/dialog.h"
#include "source/winapi/printing.h"
#include "source/winapi/wintext.h"

namespace win::printdialogs {

namespace {

namespace kit = win::kit;
namespace pr = win::printing;

enum class Kind { Print, Setup };

// What the operator chose.
struct Choice {
    // An index into the printer list given to ask; run uses it on the same list.
    size_t printer = 0;
    // The radio button's control id doubles as the value, so apply compares it with the same
    // constants.
    int pages = kAllPages;   // kAllPages, kSelection or kPageRange
    int from = 1, to = 1;
    int copies = 1;
    short orientation = DMORIENT_PORTRAIT;
};

// The place of the current printer in the list (0 when it is not there).
size_t currentPlace(const std::vector<pr::PrinterName>& printers) {
    const std::string current = pr::currentPrinter().device;
    for (size_t i = 0; i < printers.size(); ++i)
        if (_stricmp(printers[i].device.c_str(), current.c_str()) == 0) return i;
    return 0;
}

// An empty field, or digits too many for an int such as 99999999999, makes stoi throw and yields
// the fallback.
int numberIn(const kit::Control& field, int fallback) {
    try {
        return std::stoi(field.text());
    } catch (...) {
        return fallback;
    }
}

// The labels and group boxes: ids of their own, apart from the items'.
constexpr int kLabels = 200;

// Shows the dialog; the operator's choice, nothing when cancelled.
std::optional<Choice> ask(HWND owner, Kind kind, const std::vector<pr::PrinterName>& printers, bool selection,
                          bool pageNumbers) {
    (void)owner;   // the kit's modal dialogs belong to the active window
    const bool print = kind == Kind::Print;
    kit::Dialog d = kit::Dialog::inMemory(print ? kPrintTitle : kSetupTitle, 380, print ? 206 : 146);
    d.font("MS Sans Serif", 13);
    Choice choice;
    choice.printer = currentPlace(printers);
    {
        // The block ends this access to the shared device mode before the modal dialog runs.
        // Without a device mode the defaults of Choice stand: one copy, portrait.
        pr::ModeAccess mode;
        if (mode) {
            choice.copies = mode->dmCopies > 0 ? mode->dmCopies : 1;
            choice.orientation = mode->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        }
    }
    d.add("STATIC", "Impresora:", SS_LEFT, {10, 14, 80, 16}, kLabels + 1);
    kit::Control list = d.add("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {94, 10, 276, 200}, kPrinterList);
    // Declared outside the branch because the handlers below capture them by reference. They are
    // filled, and used, only for the print dialog.
    kit::Control from, to, copies;
    int buttonsTop = 0;
    if (print) {
        d.add("BUTTON", rt::uiText<u8"Intervalo de páginas">, BS_GROUPBOX, {8, 44, 364, 84}, kLabels + 4);
        // WS_GROUP here opens the radio group and WS_GROUP on the first edit field closes it, so
        // the arrow keys move among these three buttons only.
        d.add("BUTTON", "&Todas", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {18, 62, 160, 18}, kAllPages);
        d.add("BUTTON", rt::uiText<u8"&Selección">, BS_AUTORADIOBUTTON, {18, 82, 160, 18}, kSelection);
        d.add("BUTTON", rt::uiText<u8"&Páginas desde:">, BS_AUTORADIOBUTTON, {18, 102, 120, 18}, kPageRange);
        from = d.add("EDIT", "", WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP, {140, 100, 50, 20}, kFromPage);
        d.add("STATIC", "hasta:", SS_LEFT, {200, 103, 50, 16}, kLabels + 5);
        to = d.add("EDIT", "", WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, {252, 100, 50, 20}, kToPage);
        d.add("STATIC", "Copias:", SS_LEFT, {10, 141, 60, 16}, kLabels + 6);
        copies = d.add("EDIT", "", WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, {74, 138, 50, 20}, kCopies);
        buttonsTop = 172;
    } else {
        d.add("BUTTON", rt::uiText<u8"Orientación">, BS_GROUPBOX, {8, 44, 364, 56}, kLabels + 7);
        d.add("BUTTON", "&Vertical", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {18, 62, 160, 18}, kPortrait);
        d.add("BUTTON", "&Horizontal", BS_AUTORADIOBUTTON, {18, 80, 160, 18}, kLandscape);
        buttonsTop = 112;
    }
    bool accepted = false;
    // The handlers capture the locals of ask by reference, which holds because runModal returns
    // before ask does.
    d.add("BUTTON", "&Aceptar", BS_DEFPUSHBUTTON | WS_TABSTOP, {208, buttonsTop, 78, 24}, IDOK).onAction([&] {
        // CB_GETCURSEL gives -1 when nothing is selected; the printer found at the start is then
        // kept.
        const LRESULT at = list.send(CB_GETCURSEL);
        choice.printer = at >= 0 ? static_cast<size_t>(at) : choice.printer;
        if (print) {
            kit::RadioGroup pages(d, kAllPages, kPageRange);
            // The group counts its buttons from 1 and the ids are consecutive: the second button
            // gives 104 + 2 - 1 = 105, kSelection. Renumbering the ids in Item would break this.
            choice.pages = kAllPages + pages.checked() - 1;
            choice.from = std::max(1, numberIn(from, 1));
            // The range never runs backwards: from 5 to 3 becomes 5 to 5, and an empty end field
            // takes the first page.
            choice.to = std::max(choice.from, numberIn(to, choice.from));
            // 0 becomes 1 and 5000 becomes 999, so the count later fits the short in the device
            // mode.
            choice.copies = std::clamp(numberIn(copies, 1), 1, 999);
        } else {
            choice.orientation = d.isChecked(kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        }
        // This flag alone tells acceptance from any other way of closing; the value runModal
        // returns is not used.
        accepted = true;
        d.end(1);
    });
    d.add("BUTTON", "&Cancelar", BS_PUSHBUTTON | WS_TABSTOP, {292, buttonsTop, 78, 24}, IDCANCEL).cancel().onAction([&] {
        d.end(2);
    });
    d.onInit([&] {
        // Entries must keep the order of the vector, since the selected position is used as its
        // index. The combo box therefore has no CBS_SORT style.
        for (const pr::PrinterName& p : printers)
            list.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wideFromAnsi(p.device).c_str()));
        list.send(CB_SETCURSEL, choice.printer);
        if (print) {
            // The selection wins when both are asked for; with neither, all pages are chosen.
            kit::RadioGroup(d, kAllPages, kPageRange).check(selection ? 2 : pageNumbers ? 3 : 1);
            d.enableItem(kSelection, selection);
            from.setText("1");
            to.setText("1");
            copies.setText(std::to_string(choice.copies));
        } else {
            kit::RadioGroup(d, kPortrait, kLandscape).check(choice.orientation == DMORIENT_LANDSCAPE ? 2 : 1);
        }
        d.setDefaultButton(IDOK);
        list.focus();
        return false;
    });
    d.runModal();
    if (!accepted) return std::nullopt;
    return choice;
}

// The printer chosen into the shared setup (keeping the orientation it had when it changes),
// with the choice's pages, copies and orientation.
void apply(const Choice& c, const pr::PrinterName& printer, Kind kind) {
    short orientation = c.orientation;
    // The print dialog offers no orientation, so the current one is read here, before usePrinter
    // below can change the setup.
    if (kind == Kind::Print) {
        pr::ModeAccess mode;
        orientation = mode ? mode->dmOrientation : DMORIENT_PORTRAIT;
    }
    // Names are compared without regard to case, and a printer that is already current is not set
    // again.
    if (_stricmp(pr::currentPrinter().device.c_str(), printer.device.c_str()) != 0) pr::usePrinter(printer.device);
    PRINTDLGA& pd = pr::record();
    {
        // A second access, opened after the switch, so the changes land in the device mode of the
        // printer now chosen.
        pr::ModeAccess mode;
        if (mode) {
            mode->dmOrientation = orientation;
            // A driver heeds a device-mode member only when its dmFields bit is set, so each
            // assignment here sets its bit too.
            mode->dmFields |= DM_ORIENTATION;
            if (kind == Kind::Print) {
                mode->dmCopies = static_cast<short>(c.copies);
                mode->dmFields |= DM_COPIES;
            }
        }
    }
    if (kind != Kind::Print) return;
    // The copies are kept twice, in the device mode above and in this record, and both get the
    // same number.
    pd.nCopies = static_cast<WORD>(c.copies);
    // Both flags are cleared first, otherwise the choice of an earlier dialog would linger beside
    // the new one.
    pd.Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
    if (c.pages == kSelection) pd.Flags |= PD_SELECTION;
    if (c.pages == kPageRange) pd.Flags |= PD_PAGENUMS;
    // A range of 3 to 7 is stored as 3 and 7; all pages or the selection store 1 and 1.
    pd.nFromPage = static_cast<WORD>(c.pages == kPageRange ? c.from : 1);
    pd.nToPage = static_cast<WORD>(c.pages == kPageRange ? c.to : 1);
}

// The dialog of that kind; true when a printer was chosen (now the shared setup's).
bool run(HWND owner, Kind kind, bool selection, bool pageNumbers) {
    const std::vector<pr::PrinterName> printers = pr::installed();
    // An empty list must stop here: ask would return index 0, and there would be no element for it
    // in the call to apply.
    if (printers.empty()) {
        pr::noteDialogError(PDERR_NODEFAULTPRN);
        return false;
    }
    pr::record();   // the shared setup holds the default printer before the dialog shows it
    const std::optional<Choice> choice = ask(owner, kind, printers, selection, pageNumbers);
    // Cleared before the choice is looked at, so a cancelled dialog also replaces an older error
    // with 0.
    pr::noteDialogError(0);
    if (!choice) return false;
    apply(*choice, printers[choice->printer], kind);
    return true;
}

}  // namespace

HDC printDialog(HWND owner, bool selection, bool pageNumbers) {
    // The context is made only after run has applied the choice, so it is built from the updated
    // setup.
    return run(owner, Kind::Print, selection, pageNumbers) ? pr::makeContext() : nullptr;
}

HDC setupDialog(HWND owner) { return run(owner, Kind::Setup, false, false) ? pr::makeContext() : nullptr; }

// Changes the shared setup but makes no context; the caller makes its own when the job starts.
bool choosePrinter(HWND owner) { return run(owner, Kind::Print, false, false); }

}  // namespace win::printdialogs
