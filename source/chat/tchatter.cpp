// TChatter: a chat between terminals in one control: the conversation, the participants'
// nicknames and an input line, over a channel of files in a shared folder (source/chat),
// polled every 1,500 ms. A line typed and ended with Enter is sent; a double click on a
// nickname calls that participant.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/lib/process.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/chat/chat.h"
#include "source/chat/chatchannel.h"
#include "source/chat/tchatterdata.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"
#include "source/core/ttimer.h"
#include "source/chat/tchatter.h"
#include "source/base/classmake.h"
#include "source/core/messageloop.h"

namespace win {

namespace {
namespace tchatter_local {

using D = ChatterData;

// The ids are given to the children as their menu handles, so GetDlgItem finds them by id and
// Command gets the id back in the low word of its argument.
enum ChildId { kInput = 101, kTalk = 102, kNicks = 103 };
constexpr int kPollMs = 1500, kRingMs = 1000, kCallWaitSeconds = 12;
constexpr const char* kDefaultChannel = "Public";

using rt::lib::call;
// Data that is unset or not a string reads as empty, so callers can test for empty without looking
// at the type first.
std::string text(const Value& s, D d) {
    const Value v = getData(s, d);
    return v.isString() ? v.str() : std::string();
}
// Null while the control has no window or the child is not made yet; makeChildren uses that to
// tell whether its work is done.
HWND child(const Value& s, ChildId id) { return GetDlgItem(windowOf(s), id); }

std::string windowText(HWND h) {
    // The length leaves out the terminating zero that GetWindowTextW also writes: 5 characters
    // need a buffer of 6, which is cut back to 5 afterwards so that no zero ends up in the string.
    const int n = GetWindowTextLengthW(h);
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(h, w.data(), n + 1);
    w.resize(static_cast<size_t>(n));
    return ansiFromWide(w);
}

// The machine's network name, else the user's, else "Anonymous".
std::string defaultNick() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (GetComputerNameA(name, &size) && size > 0) return name;
    char user[256] = {};
    DWORD userSize = sizeof user;
    // GetUserNameA counts the terminating zero in the size it returns, so 1 means an empty name.
    // GetComputerNameA leaves it out on success, hence the different test above.
    if (GetUserNameA(user, &userSize) && userSize > 1) return user;
    return "Anonymous";
}

// Rebuilds the session from the control's data, so that each step can take up a short-lived
// Channel and drop it again without leaving the channel. It reads cChannel, cNick and cPrivate as
// they are now: whoever changes them must deactivate first, or the session would be taken up under
// names it did not join with.
chat::ChannelState stateOf(const Value& s) {
    chat::ChannelState st;
    st.host = chat::normalHost(text(s, D::cHost));
    st.channel = chat::normalName(text(s, D::cChannel));
    st.nick = chat::normalName(text(s, D::cNick));
    st.partner = chat::normalName(text(s, D::cPrivate));
    st.listAlias = text(s, D::cAList);
    st.pointerAlias = text(s, D::cAPointer);
    st.ringAlias = text(s, D::cATalk);
    st.pointer = static_cast<int>(getData(s, D::nPointer).asInt64());
    st.active = getData(s, WindowData::lActive).asLogical();
    return st;
}

// The counterpart of stateOf: stores what a Channel may have changed. The host, the names and the
// partner are not written back, as they are the control's own settings. Skipping this after a poll
// would show the same lines again, because the pointer would still be the old one.
void keep(const Value& s, const chat::ChannelState& st) {
    setData(s, D::cAList, Value::string(st.listAlias));
    setData(s, D::cAPointer, Value::string(st.pointerAlias));
    setData(s, D::cATalk, Value::string(st.ringAlias));
    setData(s, D::nPointer, num(st.pointer));
    setData(s, WindowData::lActive, flag(st.active));
}

// Parameters: the host, channel, nick and partner in their normal forms.
void normalise(const Value& s) {
    setData(s, D::cHost, Value::string(chat::normalHost(text(s, D::cHost))));
    setData(s, D::cChannel, Value::string(chat::normalName(text(s, D::cChannel))));
    setData(s, D::cNick, Value::string(chat::normalName(text(s, D::cNick))));
    setData(s, D::cPrivate, Value::string(chat::normalName(text(s, D::cPrivate))));
}

// The list is font width × 10 × 2.5 wide (150 without a font; none in a private talk); the
// conversation fills the rest above the input line, two font heights tall (24 without a font).
void layout(const Value& s) {
    HWND h = windowOf(s);
    if (!h) return;
    RECT r{};
    GetClientRect(h, &r);
    const Value font = getData(s, WindowData::oFont);
    // Font sizes can be negative, as GDI uses the sign of a height to choose how it is measured,
    // so the magnitude is taken. A width of 8 gives a list of 8 * 10 * 2.5 = 200 pixels, a height
    // of -16 an input line of 32.
    const int fontWidth = font.isObject() ? static_cast<int>(std::abs(getData(font, FontData::nInpWidth).asInt64())) : 0;
    const int fontHeight = font.isObject() ? static_cast<int>(std::abs(getData(font, FontData::nInpHeight).asInt64())) : 0;
    const bool privateTalk = !text(s, D::cPrivate).empty();
    const int listWidth = privateTalk ? 0 : fontWidth > 0 ? static_cast<int>(fontWidth * 10 * 2.5) : 150;
    const int inputHeight = fontHeight > 0 ? fontHeight * 2 : 24;
    // The floor of 10 keeps a small control from producing negative sizes: with a client height of
    // 20 and an input line of 32 the difference is -12, and 10 is used instead.
    MoveWindow(child(s, kTalk), 0, 0, std::max<int>(r.right - listWidth, 10), std::max<int>(r.bottom - inputHeight, 10), TRUE);
    MoveWindow(child(s, kNicks), r.right - listWidth, 0, listWidth, std::max<int>(r.bottom - inputHeight, 10), TRUE);
    ShowWindow(child(s, kNicks), privateTalk ? SW_HIDE : SW_SHOW);
    MoveWindow(child(s, kInput), 0, r.bottom - inputHeight, r.right, inputHeight, TRUE);
}

void inputEntered(const Value& s);

// The input line's Enter sends the line; everything else is the edit control's.
LRESULT CALLBACK inputProc(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    // Enter is swallowed here and not passed on, since a single-line edit control answers it with
    // a beep. The control's object is looked up from the parent window at each key, so the
    // subclass needs no pointer of its own that could outlive the object.
    if (msg == WM_CHAR && w == VK_RETURN) {
        Value s = objectFromHwnd(GetParent(h));
        if (s.isObject()) inputEntered(s);
        return 0;
    }
    // A subclass has to be taken off before its window is gone. The message still goes down the
    // chain afterwards, so the edit control can do its own cleaning up.
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(h, inputProc, 1);
    return DefSubclassProc(h, msg, w, l);
}

// Called from New, Initiate and Default, whichever first finds a window. The input line serves as
// the mark that the children exist, which makes repeated calls harmless; without a window nothing
// happens and a later call does the work.
void makeChildren(const Value& s) {
    HWND h = windowOf(s);
    if (!h || child(s, kInput)) return;
    HINSTANCE inst = GetModuleHandleW(nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                    0, 0, 10, 10, h, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTalk)), inst, nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0,
                    10, 10, h, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNicks)), inst, nullptr);
    HWND input = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 10, 10, h,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInput)), inst, nullptr);
    // The procedure and the id 1 together identify the subclass; RemoveWindowSubclass in inputProc
    // has to name the same pair.
    SetWindowSubclass(input, inputProc, 1, 0);
    // Holds typing to 255 characters, the channel's text length. Text handed to SetChat as an
    // argument does not pass through this limit.
    SendMessageW(child(s, kInput), EM_LIMITTEXT, chat::kTextLength, 0);
    const Value font = getData(s, WindowData::oFont);
    if (font.isObject())
        for (ChildId id : {kInput, kTalk, kNicks})
            SendMessageW(child(s, id), WM_SETFONT, static_cast<WPARAM>(getData(font, FontData::hFont).asInt64()), TRUE);
    layout(s);
}

// Shows a line: appended to the conversation (320 lines at most) and given to bChange.
void showLine(const Value& s, const std::string& line) {
    // The control keeps the conversation as one string, so it is split into lines and fed to a new
    // Conversation, which applies the limit of 320. With "a\r\nb" the first round adds "a" and
    // moves on to position 3, the second finds no further break, adds "b" and stops. An empty
    // string skips the loop, otherwise the first line shown would be preceded by a blank one.
    chat::Conversation talk;
    std::string kept = text(s, D::cTalk);
    size_t at = 0;
    while (at <= kept.size() && !kept.empty()) {
        size_t end = kept.find("\r\n", at);
        talk.add(kept.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    talk.add(line);
    setData(s, D::cTalk, Value::string(talk.text()));
    if (HWND t = child(s, kTalk)) {
        SetWindowTextW(t, wideFromAnsi(talk.text()).c_str());
        // Setting the text puts the view back at the top. Scrolling down by the total number of
        // lines is more than needed, but the edit control stops at its last line, so the newest
        // one is in view.
        SendMessageW(t, EM_LINESCROLL, 0, static_cast<LPARAM>(talk.lines()));
    }
    evalIfBlock(s, ControlData::bChange, {Value::string(line)});
}

// Updates the list box row by row instead of emptying it at each poll. The rows keep the order of
// aList, which Command relies on when it turns the selected row into a nickname. With 3 rows shown
// and 2 nicknames, rows 0 and 1 are replaced and row 2 is removed.
void showNicks(const Value& s, const std::vector<std::string>& nicks) {
    std::vector<Value> list;
    for (const std::string& n : nicks) list.push_back(Value::string(n));
    setData(s, D::aList, Value::array(std::move(list)));
    HWND l = child(s, kNicks);
    if (!l) return;
    const int shown = static_cast<int>(SendMessageW(l, LB_GETCOUNT, 0, 0));
    for (size_t i = 0; i < nicks.size(); ++i) {
        const std::wstring w = wideFromAnsi(nicks[i]);
        if (static_cast<int>(i) < shown) {
            // A list box has no message that changes a row's text, so the row is deleted and
            // inserted again at the same place.
            SendMessageW(l, LB_DELETESTRING, i, 0);
            SendMessageW(l, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(w.c_str()));
        } else {
            SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
        }
    }
    // Runs from the end, because deleting a row moves up those below it and would shift the
    // indexes still to come.
    for (int i = shown - 1; i >= static_cast<int>(nicks.size()); --i) SendMessageW(l, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
}

// The slot is emptied after the timer ends, so an object in it means a running timer; ActRing
// depends on that. Without a timer the call does no harm.
void stopTimer(const Value& s, D d) {
    const Value timer = getData(s, d);
    if (timer.isObject()) sel::End(timer);
    setData(s, d, Value());
}

// Wraps a function of this file as a block for a timer. The control is captured by value, because
// the block runs long after the caller's reference has gone.
Value selfBlock(const Value& s, Value (*fn)(const Value&)) {
    return rt::nativeBlock([s, fn](Frame&) { return fn(s); });
}

Value refresh(const Value& s);

// Joins the channel and starts polling; does nothing when already active. When the join is refused
// or fails, no state is stored and no timer is started, so lActive stays false, and that is how a
// caller can tell.
Value activate(const Value& s) {
    if (getData(s, WindowData::lActive).asLogical()) return Value();
    normalise(s);
    chat::Channel channel(text(s, D::cHost), text(s, D::cChannel), text(s, D::cNick), text(s, D::cPrivate));
    const chat::Channel::Join joined = channel.join();
    if (joined == chat::Channel::Join::NickUsed) {
        messageBox(chat::kNickUsed, "", MB_ICONSTOP | MB_OK);
        return Value();
    }
    if (joined != chat::Channel::Join::Joined) return Value();
    // Stored before the timer starts, since refresh returns at once unless lActive is set and
    // builds its Channel from these values.
    keep(s, channel.state());
    channel.release();   // the session is the control's from now on
    Value timer = timer::make({num(kPollMs), selfBlock(s, refresh), s});
    sel::Activate(timer);
    setData(s, D::oTimer, timer);
    EnableWindow(windowOf(s), TRUE);
    return Value();
}

// The order matters: the timer ends first so that no further poll is started by it, a last refresh
// shows the lines written since the previous step while the session is still joined, and only then
// are the rows removed. That last refresh can also deliver a pending call. Storing the state
// afterwards makes a second call return at once.
Value deactivate(const Value& s) {
    if (!getData(s, WindowData::lActive).asLogical()) return Value();
    stopTimer(s, D::oTimer);
    refresh(s);
    chat::Channel channel(stateOf(s));
    channel.leave();
    keep(s, channel.state());
    return Value();
}

// One polling step. lRefresh blocks a nested step: the bChange block run by showLine is foreign
// code that may lead back here, and lines would then be shown out of order.
Value refresh(const Value& s) {
    if (!getData(s, WindowData::lActive).asLogical() || getData(s, D::lRefresh).asLogical()) return Value();
    setData(s, D::lRefresh, flag(true));
    chat::Channel channel(stateOf(s));
    chat::Channel::Step step = channel.poll();
    // Stored before any line is shown, so that a bChange block which sends a line takes up the
    // session with the pointer already moved on.
    keep(s, channel.state());
    showNicks(s, step.nicks);
    for (const std::string& line : step.lines) showLine(s, line);
    setData(s, D::lRefresh, flag(false));
    // Comes last, with the guard lifted: bCall may keep the user deciding for a while, and polling
    // can go on during that time.
    if (step.caller) sel::CallUp(s, {Value::string(*step.caller)});
    return Value();
}

// SetChat(cText = the input line): sent; a line that could not go stays in the input.
bool sendLine(const Value& s, const std::string& line) {
    // Blank lines and an inactive control are refused without a message. The result false tells
    // inputEntered to leave the input line as it is.
    if (!getData(s, WindowData::lActive).asLogical() || rt::lib::trimmed(line).empty()) return false;
    chat::Channel channel(stateOf(s));
    std::string error;
    const bool sent = channel.send(line, error);
    // Stored whether or not the line went, because this Channel object ends with the function and
    // the next step starts from the control's data.
    keep(s, channel.state());
    if (!sent) {
        messageBox(error, "", MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    evalIfBlock(s, D::bChat, {Value::string(line)});
    return true;
}

// The input line's text (trimmed) sent on Enter; the line is emptied when it went, and keeps
// what was typed when it could not go.
void inputEntered(const Value& s) {
    HWND input = child(s, kInput);
    const std::string line = rt::lib::trimmed(windowText(input));
    // Set before sending, so that a bChat block run by sendLine already finds the typed line in
    // cGet.
    setData(s, D::cGet, Value::string(line));
    if (sendLine(s, line)) SetWindowTextW(input, L"");
}

// --- methods ---------------------------------------------------------------------------

// New(nRow, nCol, cHost, cChannel, cNick, cPrivate, oWnd, bChange, bChat, bCall, lAnswer,
// oFont, nWidth, nHeight, lPixel, cMsg, nClrTextGet, nClrPaneGet, nClrTextTalk, nClrPaneTalk,
// nClrTextList, nClrPaneList, lDesign, lUpdate).
Value mNew(Frame& f) {
    // Arguments count from 1 in the order listed above. Names are stored as given here and brought
    // to their normal form by Activate or Parameters.
    const Value& s = f.self();
    const Value owner = f.arg(7).isObject() ? f.arg(7) : defaultWindow();
    setData(s, WindowData::lActive, flag(false));
    setData(s, D::cHost, Value::string(f.arg(3).isString() ? f.arg(3).str() : rt::process::executableFolder()));
    setData(s, D::cChannel, Value::string(f.arg(4).isString() ? f.arg(4).str() : kDefaultChannel));
    setData(s, D::cNick, Value::string(f.arg(5).isString() ? f.arg(5).str() : defaultNick()));
    setData(s, D::cPrivate, Value::string(f.arg(6).isString() ? f.arg(6).str() : ""));
    setData(s, ControlData::bChange, f.arg(8));
    setData(s, D::bChat, f.arg(9));
    setData(s, D::bCall, f.arg(10));
    setData(s, D::lAnswer, flag(f.arg(11).asLogical()));
    if (f.arg(12).isObject()) setData(s, WindowData::oFont, f.arg(12));
    const int64_t width = rt::lib::intOr(f, 13, 200), height = rt::lib::intOr(f, 14, 100);
    setData(s, D::nWidth, num(width));
    setData(s, D::nHeight, num(height));
    setData(s, WindowData::cMsg, f.arg(16));
    // The order of the pairs is the order of arguments 17 to 22: index 2, the conversation's text
    // colour, is argument 19. An argument that is not a number gets the system colour beside it.
    const std::vector<std::pair<D, COLORREF>> colours = {
        {D::nClrTextGet, GetSysColor(COLOR_WINDOWTEXT)}, {D::nClrPaneGet, GetSysColor(COLOR_WINDOW)},
        {D::nClrTextTalk, GetSysColor(COLOR_WINDOWTEXT)}, {D::nClrPaneTalk, GetSysColor(COLOR_WINDOW)},
        {D::nClrTextList, GetSysColor(COLOR_WINDOWTEXT)}, {D::nClrPaneList, GetSysColor(COLOR_WINDOW)}};
    for (size_t i = 0; i < colours.size(); ++i)
        setData(s, colours[i].first, f.arg(17 + static_cast<int>(i)).isNumber() ? f.arg(17 + static_cast<int>(i)) : num(colours[i].second));
    setData(s, ControlData::lUpdate, flag(f.arg(24).asLogical()));
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    // Unless lPixel is set, the position is in character cells of 14 by 8 pixels: row 2, column 5
    // becomes top 28, left 40. Width and height are pixels in both cases. The rectangle's far
    // edges are inclusive, so a height of 100 from top 28 ends at 127.
    if (!f.arg(15).asLogical()) top *= 14, left *= 8;
    setRectData(s, top, left, top + height - 1, left + width - 1);
    setData(s, WindowData::oWnd, owner);
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP));
    setData(s, WindowData::nId, sel::GetNewId(s));
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    createOrDefer(s, owner);
    // Has no effect if the window does not exist yet at this point; Initiate or Default then makes
    // the children.
    makeChildren(s);
    return s;
}

// ReDefine(nId, cHost, cChannel, cNick, cPrivate, oDlg, bChange, bChat, bCall, lAnswer, oFont, ...)
Value mReDefine(Frame& f) {
    // The same settings as in New, but with the arguments shifted, as an id replaces the position
    // and there is no size. No children are made here: that waits for Initiate.
    const Value& s = f.self();
    setData(s, WindowData::lActive, flag(false));
    setData(s, D::cHost, Value::string(f.arg(2).isString() ? f.arg(2).str() : rt::process::executableFolder()));
    setData(s, D::cChannel, Value::string(f.arg(3).isString() ? f.arg(3).str() : kDefaultChannel));
    setData(s, D::cNick, Value::string(f.arg(4).isString() ? f.arg(4).str() : defaultNick()));
    setData(s, D::cPrivate, Value::string(f.arg(5).isString() ? f.arg(5).str() : ""));
    setData(s, ControlData::bChange, f.arg(7));
    setData(s, D::bChat, f.arg(8));
    setData(s, D::bCall, f.arg(9));
    setData(s, D::lAnswer, flag(f.arg(10).asLogical()));
    if (f.arg(11).isObject()) setData(s, WindowData::oFont, f.arg(11));
    Value idAndOwner[] = {f.arg(1), f.arg(6).isObject() ? f.arg(6) : defaultWindow()};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

Value mInitiate(Frame& f) {
    // The inherited method goes first, because makeChildren does nothing as long as the control
    // has no window.
    sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    makeChildren(f.self());
    return Value();
}

Value mDefault(Frame& f) {
    makeChildren(f.self());
    // Needed besides makeChildren, which returns before its own layout when the children already
    // exist.
    layout(f.self());
    return Value();
}

Value mReSize(Frame& f) {
    layout(f.self());
    return Value();
}

Value mActivate(Frame& f) { return activate(f.self()); }
Value mDeActivate(Frame& f) { return deactivate(f.self()); }
Value mParameters(Frame& f) {
    normalise(f.self());
    return Value();
}
Value mRefreshTalk(Frame& f) { return refresh(f.self()); }

// Without a string argument the text of the input line is sent. Unlike Enter, this leaves the
// input line filled after a successful send.
Value mSetChat(Frame& f) {
    const Value& s = f.self();
    std::string line = f.arg(1).isString() ? f.arg(1).str() : windowText(child(s, kInput));
    return flag(sendLine(s, rt::lib::trimmed(line)));
}

// Call(cNick): NICKCALL := our nick on that participant's row.
Value mCall(Frame& f) {
    // The callee learns of the call at its next poll, which finds our nickname in its row and runs
    // CallUp there. The result is false, with a beep, when the call could not be placed.
    const Value& s = f.self();
    chat::Channel channel(stateOf(s));
    if (!channel.call(f.arg(1).isString() ? f.arg(1).str() : std::string())) {
        MessageBeep(MB_OK);
        return flag(false);
    }
    return flag(true);
}

// CallUp(cCaller): somebody calls; bCall decides, and an accepted call is answered.
Value mCallUp(Frame& f) {
    // Ringing starts before bCall is asked, so it can go on while the user decides, and stops
    // whether the call is taken or not. Without a block the call counts as accepted. A control
    // that was waiting then turns into a private talk with the caller: the partner is set, the
    // nickname list is hidden by layout, and the owner window that Waiting hid is shown again.
    const Value& s = f.self();
    const std::string caller = f.arg(1).isString() ? f.arg(1).str() : std::string();
    if (getData(s, D::lRing).asLogical()) sel::ActRing(s);
    bool accepted = true;
    const Value decide = getData(s, D::bCall);
    if (decide.isBlock()) accepted = rt::runtime().evalBlock(decide, {Value::string(caller)}).asLogical();
    if (accepted && getData(s, D::lAnswer).asLogical()) sel::Call(s, {Value::string(caller)});
    if (accepted && getData(s, D::lWaiting).asLogical()) {
        setData(s, D::lWaiting, flag(false));
        setData(s, D::cPrivate, Value::string(chat::normalName(caller)));
        layout(s);
        ShowWindow(toHwnd(getData(getData(s, WindowData::oWnd), WindowData::hWnd)), SW_SHOW);
    }
    sel::DeactRing(s);
    return flag(accepted);
}

// A participant's row in a channel's list file.
bool inList(const std::string& host, const std::string& channel, const std::string& nick) {
    // Reads the list file without joining, so it also works while the control is inactive. The
    // nickname asked for is cut to the 12 characters under which a row is stored: "LONGNICKNAME12"
    // is looked up as "LONGNICKNAME". The comparison is case-sensitive.
    const std::vector<std::string> nicks = chat::participants(host, channel);
    return std::find(nicks.begin(), nicks.end(), chat::normalName(nick)) != nicks.end();
}

// lCommunic(cNick, cChannel): both this participant and the nick are in that channel.
Value mLCommunic(Frame& f) {
    const Value& s = f.self();
    const std::string host = text(s, D::cHost), channel = f.arg(2).isString() ? f.arg(2).str() : text(s, D::cChannel);
    const std::string nick = f.arg(1).isString() ? f.arg(1).str() : std::string();
    return flag(inList(host, channel, text(s, D::cNick)) && inList(host, channel, nick));
}
// A private talk takes place in the personal channel of one of the two, which bears its owner's
// nickname. Both are therefore tried: first our channel, then the other's, each time asking
// whether both participants are in it.
Value mLIsPrivate(Frame& f) {
    const Value& s = f.self();
    const Value nick = f.arg(1);
    return flag(sel::lCommunic(s, {nick, Value::string(text(s, D::cNick))}).asLogical() ||
                sel::lCommunic(s, {nick, nick}).asLogical());
}
// lIsAnswer(cNick): the nick is in this participant's personal channel.
Value mLIsAnswer(Frame& f) {
    const Value& s = f.self();
    return flag(inList(text(s, D::cHost), text(s, D::cNick), f.arg(1).isString() ? f.arg(1).str() : std::string()));
}
// lIsReanswer(cNick): the called participant has come into the channel of the call.
Value mLIsReanswer(Frame& f) {
    const Value& s = f.self();
    return flag(inList(text(s, D::cHost), text(s, D::cChannel), f.arg(1).isString() ? f.arg(1).str() : std::string()));
}
Value mLPrivate(Frame& f) { return flag(!text(f.self(), D::cPrivate).empty()); }
// Hands out a new array, so that a caller adding or removing entries does not disturb aList, whose
// order Command matches with the list box. Empty before the first poll.
Value mAGetNicks(Frame& f) {
    const Value list = getData(f.self(), D::aList);
    return list.isArray() ? Value::array(list.arr()->items) : Value::array();
}
Value mCGetTalk(Frame& f) { return Value::string(text(f.self(), D::cTalk)); }

// The focus is passed on to the input line, so that typing goes there and not to the surrounding
// control.
Value mGotFocus(Frame& f) {
    if (HWND input = child(f.self(), kInput)) SetFocus(input);
    return Value();
}

// Waiting(lRing, lOn): the personal channel joined (the window hidden) or left.
Value mWaiting(Frame& f) {
    const Value& s = f.self();
    // Must come before cChannel changes: leaving takes the channel's name from the data and would
    // otherwise look for our row in the wrong files.
    deactivate(s);
    setData(s, D::cChannel, Value::string(text(s, D::cNick)));
    setData(s, D::lRing, flag(f.arg(1).asLogical()));
    // A missing or non-logical second argument means on.
    const bool on = !f.arg(2).isLogical() || f.arg(2).asLogical();
    HWND ownerWindow = toHwnd(getData(getData(s, WindowData::oWnd), WindowData::hWnd));
    if (on) {
        // A caller joins this personal channel before calling, so both are already in the same
        // place and CallUp need not call back.
        setData(s, D::lAnswer, flag(false));
        setData(s, D::lWaiting, flag(true));
        activate(s);
        ShowWindow(ownerWindow, SW_HIDE);
    } else {
        setData(s, D::lWaiting, flag(false));
        ShowWindow(ownerWindow, SW_SHOW);
    }
    return Value();
}

// Calling(cNick, lRing): the callee's personal channel joined privately; true when the callee
// answered within 12 seconds.
Value mCalling(Frame& f) {
    const Value& s = f.self();
    const std::string nick = chat::normalName(f.arg(1).isString() ? f.arg(1).str() : std::string());
    // Calling the partner of the talk already going on is refused before anything is touched;
    // otherwise the deactivate below would end that talk.
    if (text(s, D::cPrivate) == nick && getData(s, WindowData::lActive).asLogical()) {
        MessageBeep(MB_OK);
        return flag(false);
    }
    deactivate(s);
    // Joining would create the files of a channel that does not exist, so a callee without a
    // personal channel is detected first. The former channel has been left by then and is not
    // joined again.
    if (!chat::channelExists(text(s, D::cHost), nick)) return flag(false);
    setData(s, D::cChannel, Value::string(nick));
    setData(s, D::cPrivate, Value::string(nick));
    activate(s);
    // Comes after the join, since a call is written on the callee's row in the channel this
    // control is in.
    sel::Call(s, {Value::string(nick)});
    if (f.arg(2).asLogical()) sel::ActRing(s);
    bool answered = false;
    // Looks first and waits afterwards, so a callee found at the first look costs no delay, one
    // found at the third costs two waits of a second, and after 12 looks without success the call
    // is given up.
    for (int second = 0; second < kCallWaitSeconds && !answered; ++second) {
        answered = sel::lIsReanswer(s, {Value::string(nick)}).asLogical();
        if (!answered) sysWait(1);
    }
    sel::DeactRing(s);
    // cPrivate was set above, so this pass hides the nickname list and gives its width to the
    // conversation.
    if (answered) layout(s);
    return flag(answered);
}

// Beep returns when its tone is over, so one round holds the thread for about 300 of the 1,000 ms
// between two rounds.
Value ring(const Value&) {
    for (int i = 0; i < 3; ++i) Beep(800, 100);
    return Value();
}
Value mActRing(Frame& f) {
    const Value& s = f.self();
    // A second timer would overwrite the first in oRing, and DeactRing could then no longer end
    // the first one.
    if (getData(s, D::oRing).isObject()) return Value();
    Value timer = timer::make({num(kRingMs), selfBlock(s, ring), s});
    sel::Activate(timer);
    setData(s, D::oRing, timer);
    return Value();
}
Value mDeactRing(Frame& f) {
    stopTimer(f.self(), D::oRing);
    return Value();
}

// The input line's changes and the nickname list's double clicks come here.
Value mCommand(Frame& f) {
    // The argument is packed like the wParam of WM_COMMAND: the child's id in the low word, the
    // notification code in the high word.
    const Value& s = f.self();
    const int64_t w = f.arg(1).asInt64();
    const int id = static_cast<int>(loWord(w)), code = static_cast<int>(hiWord(w));
    if (id == kNicks && code == LBN_DBLCLK) {
        HWND l = child(s, kNicks);
        const int at = static_cast<int>(SendMessageW(l, LB_GETCURSEL, 0, 0));
        const Value list = getData(s, D::aList);
        // The list box returns -1 when no row is selected, and the upper bound covers a row that
        // aList does not have. A double click on the current private partner just beeps.
        if (at >= 0 && list.isArray() && static_cast<size_t>(at) < list.arr()->size()) {
            const std::string nick = list.arr()->items[static_cast<size_t>(at)].str();
            if (text(s, D::cPrivate) == nick) MessageBeep(MB_OK);
            else sel::Call(s, {Value::string(nick)});
        }
    }
    return Value();
}

// The channel is left while the control's data and window are still there. Nothing else would do
// it, because a Channel taken up from its state does not leave when it goes, and our row would
// remain in the list file.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    deactivate(s);
    stopTimer(s, D::oRing);
    return sel::Destroy.sendSuper(s, f.methodClass, {});
}

}  // namespace tchatter_local
}  // namespace

// Methods are found by these strings, for instance by the Activate and DeActivate selectors of the
// screens' interface. Renaming one here still compiles, but its callers no longer reach it.
void registerTChatter() {
    using namespace tchatter_local;
    rt::ClassBuilder b("TChatter", {"TControl"});
    b.dataList<ChatterData>();
    b.classData("lRegistered", "Logical", flag(false));
    b.method("New", mNew).method("ReDefine", mReDefine).method("Default", mDefault).method("Activate", mActivate);
    b.method("DeActivate", mDeActivate).method("Waiting", mWaiting).method("Calling", mCalling);
    b.method("Parameters", mParameters).method("Initiate", mInitiate).method("Call", mCall).method("CallUp", mCallUp);
    b.method("lIsAnswer", mLIsAnswer).method("lIsReanswer", mLIsReanswer).method("lCommunic", mLCommunic);
    b.method("lIsPrivate", mLIsPrivate).method("lPrivate", mLPrivate).method("aGetNicks", mAGetNicks);
    b.method("cGetTalk", mCGetTalk).method("GotFocus", mGotFocus).method("SetChat", mSetChat);
    b.method("RefreshTalk", mRefreshTalk).method("ReSize", mReSize).method("ActRing", mActRing).method("DeactRing", mDeactRing);
    b.method("Command", mCommand).method("Destroy", mDestroy);
    b.build();
}

// The arguments count from 0 here and from 1 in New: element 14 of the list is argument 15,
// lPixel.
rt::Value tchatter::make(NewArgs newArgs) { return newObjectOf("TChatter", newArgs); }

}  // namespace win
