// The option dialogs over a code-built modal dialog: the text wrapped to the dialog's width,
// one group box of radio buttons per group, the accept and way-out buttons below.
#include "app/winport/optionsdialog.h"

#include "app/winport/popupdialog.h"

namespace app::winport {

namespace {
namespace optionsdialog_local {

constexpr int kMargin = 12;

class OptionsWindow : public PopupDialog {
public:
    explicit OptionsWindow(ui::OptionGroups& d) : PopupDialog(d.title, kWidth, 100), d_(d) {}

    static constexpr int kWidth = 440, kMessage = 100, kFirstRadio = 101;

private:
    void build() override {
        int y = 10, id = kFirstRadio;
        if (!d_.message.empty()) y = addWrappedText(d_.message, kMargin, y, kWidth - 2 * kMargin, kMessage) + 10;
        for (const ui::OptionGroup& g : d_.groups) {
            y = addRadioGroup(g.labels, g.choice, kMargin, y, kWidth - 2 * kMargin, id) + 8;
            id += static_cast<int>(g.labels.size());
        }
        setClientSize(kWidth, addAnswerButtons(d_.acceptButton, d_.cancelButton, y + 4) + 12);
        // The focus on the first group's chosen option (on its first one when none is chosen).
        win::kit::Control focus = control(kAcceptId);
        if (!d_.groups.empty() && !d_.groups[0].labels.empty()) {
            int choice = d_.groups[0].choice;
            bool valid = choice >= 1 && static_cast<size_t>(choice) <= d_.groups[0].labels.size();
            focus = control(kFirstRadio + (valid ? choice - 1 : 0));
        }
        focus.focus();
    }

    void command(int id, int code) override {
        if (isAccept(id, code)) {
            int first = kFirstRadio;
            for (ui::OptionGroup& g : d_.groups) {
                if (int chosen = checkedRadio(first, g.labels.size())) g.choice = chosen;
                first += static_cast<int>(g.labels.size());
            }
            finish(1);
        } else if (id == kCancelId && code == BN_CLICKED) {
            finish(0);
        }
    }

    ui::OptionGroups& d_;
};

class FieldAndOptionsWindow : public PopupDialog {
public:
    explicit FieldAndOptionsWindow(ui::FieldAndOptions& d) : PopupDialog(d.title, kWidth, 100), d_(d) {}

    static constexpr int kWidth = 360, kField = 101, kFirstRadio = 102;

private:
    void build() override {
        add("STATIC", d_.fieldPrompt, SS_RIGHT | SS_NOPREFIX, kMargin, 14, 90, 18, 0);
        // The field shows its text without the blanks that pad it to its width, which is the
        // longest text it takes.
        std::string shown = d_.field.substr(0, d_.field.find_last_not_of(' ') + 1);
        win::kit::Control field = add("EDIT", shown, WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL, 110, 10, 160, 22, kField);
        if (!d_.field.empty()) field.send(EM_LIMITTEXT, d_.field.size());
        int y = 44;
        if (!d_.options.empty()) y = addRadioGroup(d_.options, d_.option, kMargin, y, kWidth - 2 * kMargin, kFirstRadio) + 12;
        setClientSize(kWidth, addAnswerButtons(d_.acceptButton, d_.cancelButton, y) + 12);
        field.focus();
        field.send(EM_SETSEL, 0, -1);
    }

    void command(int id, int code) override {
        if (isAccept(id, code)) {
            d_.field = control(kField).text();
            if (int chosen = checkedRadio(kFirstRadio, d_.options.size())) d_.option = chosen;
            finish(1);
        } else if (id == kCancelId && code == BN_CLICKED) {
            finish(0);
        }
    }

    ui::FieldAndOptions& d_;
};

}  // namespace optionsdialog_local
}  // namespace

bool runOptionsDialog(ui::OptionGroups& d) {
    using namespace optionsdialog_local;
    OptionsWindow w(d);
    return w.run(0) == 1;
}

bool runFieldAndOptionsDialog(ui::FieldAndOptions& d) {
    using namespace optionsdialog_local;
    FieldAndOptionsWindow w(d);
    return w.run(0) == 1;
}

}  // namespace app::winport
