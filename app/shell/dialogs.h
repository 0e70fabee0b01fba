// The application's message dialogs over the UI port, for C++ callers; the same dialogs are
// callable by name (ALERT, ALERTCOURR, DECIS, MSGINFO, MSGALERT, MSGSTOP, MIMENSAJ, ...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app {

// Button texts and titles the application uses everywhere.
inline constexpr const char* kYes = "  &Si  ";
inline constexpr const char* kNo = "  &No  ";
inline constexpr const char* kYesWide = "   &Si   ";   // DECIS and the exit question
inline constexpr const char* kNoWide = "   &No   ";
inline constexpr const char* kAccept = "&Aceptar";
inline constexpr const char* kAlertTitle = rt::uiText<u8"Atención...">;          // ALERT's default title
inline constexpr const char* kAttention = rt::uiText<u8"Atención.....">;
inline constexpr const char* kChooseTitle = rt::uiText<u8"Seleccione su opción">;

// ALERT: the lines of `message` are separated by ";"; message and title pass through
// OEMTOANSI. The 1-based button chosen, 0 when the dialog was closed otherwise.
int alert(std::string_view message, const std::vector<std::string>& buttons = {kAccept},
          std::string_view title = kAlertTitle, int defaultButton = 1);
// ALERTCOURR: ALERT in a monospaced font, each line trimmed of blanks.
int alertCourier(std::string_view message, const std::vector<std::string>& buttons = {kAccept},
                 std::string_view title = kAlertTitle, int defaultButton = 1);
// DECIS: true for "S" (yes), false for "N" (no or closed).
bool decis(std::string_view question);

// The library's message boxes with the application's titles.
void msgInfo(std::string_view text, std::string_view title);
void msgAlert(std::string_view text, std::string_view title);
void msgStop(std::string_view text, std::string_view title);

// The wait message (MIMENSAJ) and its end (ODLGMSG1:Close()).
void waitMessage(std::string_view text);
void waitMessageClose();

// OEMTOANSI: converted only when the text holds a byte of the DOS code page's letters.
std::string oemToAnsiText(std::string_view text);

// The message boxes' text of any value: nil "nil", integers by their digits, other numbers
// with six decimals, dates by SET DATE, logicals ".T."/".F.", "Array", "Object".
std::string msgValueText(const rt::Value& v);

// A text, or an array's texts (other elements as empty texts): the lists the dialogs take.
std::vector<std::string> textList(const rt::Value& v);

// PARE: the stop-and-tell message, ALERT(text, , "Atención.....!!!").
void pare(std::string_view text);

void registerDialogFunctions();

}  // namespace app
