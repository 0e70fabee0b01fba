// The messages that the window library's C++ sends, each resolved once (runtime/selector.h):
// sel::Paint(window), sel::End.sendIf(obj). Add a message here rather than sending by name.
#pragma once

#include "runtime/selector.h"

// Keeps one table of message names and turns each row into a constant that C++ code can send
// through. A row pairs a C++ identifier with the message text, and the list takes the macro X as
// its parameter, so the table itself does not fix what a row becomes. Further down, WIN_SELECTOR_
// is passed as X and every row defines an rt::Selector in win::sel. Identifier and text are
// spelled alike except in the assign_ rows, whose text is the data name behind an underscore:
// assign_oWnd sends "_oWnd".
#define WIN_SELECTORS(X) \
    X(aControls, "aControls") \
    X(Activate, "Activate") \
    X(AdjBottom, "AdjBottom") \
    X(AdjClient, "AdjClient") \
    X(AdjLeft, "AdjLeft") \
    X(AdjRight, "AdjRight") \
    X(AdjTop, "AdjTop") \
    X(Adjust, "Adjust") \
    X(AEvalWhen, "AEvalWhen") \
    X(aProperties, "aProperties") \
    X(assign_bGoDown, "_bGoDown") \
    X(assign_bGoUp, "_bGoUp") \
    X(assign_bPageDown, "_bPageDown") \
    X(assign_bPageUp, "_bPageUp") \
    X(assign_oWnd, "_oWnd") \
    X(AsyncSelect, "AsyncSelect") \
    X(bAction, "bAction") \
    X(BeginPaint, "BeginPaint") \
    X(Change, "Change") \
    X(CheckDots, "CheckDots") \
    X(CheckToolTip, "CheckToolTip") \
    X(Click, "Click") \
    X(Close, "Close") \
    X(Colors, "Colors") \
    X(Command, "Command") \
    X(CommNotify, "CommNotify") \
    X(CoorsUpdate, "CoorsUpdate") \
    X(Create, "Create") \
    X(CtlColor, "CtlColor") \
    X(cToChar, "cToChar") \
    X(DdeAck, "DdeAck") \
    X(DdeExecute, "DdeExecute") \
    X(DdeInitiate, "DdeInitiate") \
    X(DdeTerminate, "DdeTerminate") \
    X(DeActivate, "DeActivate") \
    X(DefControl, "DefControl") \
    X(Destroy, "Destroy") \
    X(DestroyToolTip, "DestroyToolTip") \
    X(Display, "Display") \
    X(DragBegin, "DragBegin") \
    X(DrawItem, "DrawItem") \
    X(DropFiles, "DropFiles") \
    X(DropOver, "DropOver") \
    X(End, "End") \
    X(EndPaint, "EndPaint") \
    X(EraseBkGnd, "EraseBkGnd") \
    X(ForWhen, "ForWhen") \
    X(GetDlgCode, "GetDlgCode") \
    X(GetFont, "GetFont") \
    X(GetMinMaxInfo, "GetMinMaxInfo") \
    X(GetNewId, "GetNewId") \
    X(GoDown, "GoDown") \
    X(GoNextCtrl, "GoNextCtrl") \
    X(GoPrevCtrl, "GoPrevCtrl") \
    X(GotFocus, "GotFocus") \
    X(GoUp, "GoUp") \
    X(HandleEvent, "HandleEvent") \
    X(hBrush, "hBrush") \
    X(hCursor, "hCursor") \
    X(Help, "Help") \
    X(Help95, "Help95") \
    X(HelpF1, "HelpF1") \
    X(HelpTopic, "HelpTopic") \
    X(hFont, "hFont") \
    X(hIcon, "hIcon") \
    X(HideDots, "HideDots") \
    X(hMenu, "hMenu") \
    X(HScroll, "HScroll") \
    X(Initiate, "Initiate") \
    X(InitMenuPopup, "InitMenuPopup") \
    X(KeyChar, "KeyChar") \
    X(KeyDown, "KeyDown") \
    X(KeyUp, "KeyUp") \
    X(KillFocus, "KillFocus") \
    X(LButtonDown, "LButtonDown") \
    X(LButtonUp, "LButtonUp") \
    X(LDblClick, "LDblClick") \
    X(Link, "Link") \
    X(LostFocus, "LostFocus") \
    X(lValid, "lValid") \
    X(lWhen, "lWhen") \
    X(LXLostFocus, "LXLostFocus") \
    X(MButtonDown, "MButtonDown") \
    X(MButtonUp, "MButtonUp") \
    X(MeasureItem, "MeasureItem") \
    X(MenuChar, "MenuChar") \
    X(MenuSelect, "MenuSelect") \
    X(MouseMove, "MouseMove") \
    X(MouseWheel, "MouseWheel") \
    X(Moved, "Moved") \
    X(MResize, "MResize") \
    X(nAlign, "nAlign") \
    X(NcActivate, "NcActivate") \
    X(NcMouseMove, "NcMouseMove") \
    X(New, "New") \
    X(nHeight, "nHeight") \
    X(Notify, "Notify") \
    X(nWidth, "nWidth") \
    X(oAccTable, "oAccTable") \
    X(PageDown, "PageDown") \
    X(PageUp, "PageUp") \
    X(Paint, "Paint") \
    X(PaletteChanged, "PaletteChanged") \
    X(PrintClient, "PrintClient") \
    X(QueryDragIcon, "QueryDragIcon") \
    X(QueryEndSession, "QueryEndSession") \
    X(QueryNewPalette, "QueryNewPalette") \
    X(RButtonDown, "RButtonDown") \
    X(RButtonUp, "RButtonUp") \
    X(Redefine, "Redefine") \
    X(Register, "Register") \
    X(ReSize, "ReSize") \
    X(SelChanged, "SelChanged") \
    X(SetColor, "SetColor") \
    X(SetFont, "SetFont") \
    X(SetMsg, "SetMsg") \
    X(ShowDots, "ShowDots") \
    X(SysChar, "SysChar") \
    X(SysCommand, "SysCommand") \
    X(SysKeyDown, "SysKeyDown") \
    X(TaskBar, "TaskBar") \
    X(ThumbPos, "ThumbPos") \
    X(ThumbTrack, "ThumbTrack") \
    X(Timer, "Timer") \
    X(UnLink, "UnLink") \
    X(VScroll, "VScroll")

namespace win::sel {

// Turns one row into one definition: X(End, "End") becomes inline const rt::Selector End{"End"};.
// The macro supplies the semicolon, so the rows need no separators. Because the variables are
// inline, all source files that include this header share one object per message; a plain const at
// namespace scope would give each file its own copy.
#define WIN_SELECTOR_(id, message) inline const rt::Selector id{message};
// Expands the whole table inside win::sel, which keeps short names such as End, New or Close out
// of the enclosing namespace. An identifier listed twice fails to compile here as a redefinition.
// The helper macro is dropped right afterwards, while WIN_SELECTORS stays defined for whoever
// includes the header.
WIN_SELECTORS(WIN_SELECTOR_)
#undef WIN_SELECTOR_

}  // namespace win::sel
