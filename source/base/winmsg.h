// The window library's own message numbers (2048 upward), and the one old system message the
// 32-bit headers do not name; Windows messages keep their names.
#pragma once

namespace win {

// WM_CTLCOLOR of the 16-bit system: the 32-bit headers no longer name it.
constexpr unsigned kMsgCtlColor16 = 0x0019;
constexpr unsigned kMsgClick = 2048;
constexpr unsigned kMsgLineUp = 2049;
constexpr unsigned kMsgLineDown = 2050;
constexpr unsigned kMsgPageUp = 2051;
constexpr unsigned kMsgPageDown = 2052;
constexpr unsigned kMsgChange = 2053;
constexpr unsigned kMsgColors = 2054;        // colour request reflected to a control
constexpr unsigned kMsgDrawItem = 2056;      // owner draw reflected to a control
constexpr unsigned kMsgLostFocus = 2057;     // deferred validation
constexpr unsigned kMsgThumbPos = 2058;
constexpr unsigned kMsgHelpF1 = 2061;
constexpr unsigned kMsgThumbTrack = 2062;
constexpr unsigned kMsgDropOver = 2063;
constexpr unsigned kMsgChangeFocus = 2064;
constexpr unsigned kMsgSocket = 2065;
constexpr unsigned kMsgCtlNotify8 = 2066;    // control notification with code 8
constexpr unsigned kMsgTaskBar = 2067;

}  // namespace win
