// The main window: INICIAL builds the MDI frame OWIN with its menu (ACTIVAMENU), toolbar,
// message bar and logo, runs it, and cleans up after it closes; TEXTOSAYBAR repaints the two
// toolbar labels. The logic here never touches a window: the window side implements
// MainFrameScreen (app/shell/screens/mainframewindow.cpp).
#pragma once

#include <string>

#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app {

inline constexpr const char* kMainFrameTitle = rt::uiText<u8"Sistema de Nómina Kestrune 2013">;
inline constexpr const char* kCloseQuestion = rt::uiText<u8"Desea terminar su sesión ?">;

// The two toolbar labels: the company name (every "&" doubled) centred in 374 characters and
// "[ " + date + "    -    " + payroll-type word + " ]" centred in 386.
struct ToolbarTexts {
    std::string company;
    std::string period;
};
ToolbarTexts toolbarTexts(const std::string& company, const std::string& date, const std::string& payType);
// TEXTOSAYBAR: the labels repainted with these texts (a date as SET DATE shows it, anything
// else but text as empty), once the frame exists.
void repaintToolbar(const rt::Value& company, const rt::Value& date, const rt::Value& payType);

// The terminal item's text: the first 12 characters of the trimmed USER.
std::string terminalItemText(const std::string& user);

// The closing question: true lets the frame close (the first button, "Si").
bool confirmClose();

class MainFrameScreen {
public:
    virtual ~MainFrameScreen() = default;
    // Builds OWIN (title, menu, toolbar, message bar), shows it maximised and runs its loop;
    // returns once it is closed.
    virtual void run(const std::string& title) = 0;
    // The toolbar labels, once the frame exists.
    virtual void showToolbarTexts(const ToolbarTexts& texts) = 0;
};

void registerMainFrameFunctions();

}  // namespace app
