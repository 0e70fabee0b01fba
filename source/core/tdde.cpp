// TDde: a DDE client conversation with a server found by service and topic names, sending it
// execute commands; DDEACK and DDETERMINATE (called by the main window's DdeAck and
// DdeTerminate), DDECOMMAND and DDEGETCOMMAND.
//
// The conversation runs on messages that reach the application's main window. The core's state
// (corestate.h) keeps the DDE message last sent: 992 while an initiate is broadcast, 1000 while an execute waits,
// 996 once the server acknowledged. Every wait is bounded: the broadcast passes over a hung
// program after kInitiateLimitMs, and an execute gives up after kExecuteLimitMs, or as soon as
// the server terminates the conversation, its window goes or it refuses the command.
#include <windows.h>
#include <dde.h>

#include <algorithm>
#include <cstring>

#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/core/messagewait.h"
#include "source/core/tddedata.h"
#include "source/core/tdde.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace tdde_local {

constexpr UINT kInitiateLimitMs = 1000;
constexpr DWORD kExecuteLimitMs = 5000;
constexpr DWORD kServerCheckMs = 100;   // how soon a server window that went is noticed
// The status word of an acknowledgement: the positive-answer bit and the server's own code.
constexpr int kAckPositive = 0x8000;
constexpr int kAckAppCode = 0x00FF;

ATOM addAtom(const Value& name) {
    return name.isString() && !name.str().empty() ? GlobalAddAtomW(wideFromAnsi(name.str()).c_str()) : 0;
}

HWND serverOf(const Value& conversation) { return windowOf(getData(conversation, DdeData::oWndServer)); }

HWND mainWindow() { return coreState().appWindow; }

// Posts a terminate and notes that its answer is due, so the answer is not answered again.
void postTerminate(HWND to, LPARAM lParam) {
    std::erase_if(coreState().ddeTerminating, [](HWND h) { return !IsWindow(h); });
    if (PostMessageW(to, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(mainWindow()), lParam))
        coreState().ddeTerminating.push_back(to);
}

// The server's window as a TWindow object that only holds its handle.
Value windowObjectFor(HWND h) {
    static const rt::ClassDef* cls = rt::runtime().classes.find("TWindow");
    Value w = rt::newObject(cls);
    setData(w, WindowData::hWnd, handleValue(h));
    return w;
}

// A refusal is a negative answer that carries no code of the server's own: the window core's
// own server answers 1 for a command it ran.
bool accepted(int status) { return (status & (kAckPositive | kAckAppCode)) != 0; }

HGLOBAL commandBlock(const std::string& text) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, text.size() + 1);
    if (!h) return nullptr;
    if (void* p = GlobalLock(h)) {
        std::memcpy(p, text.data(), text.size());
        GlobalUnlock(h);
    }
    return h;
}

std::string blockText(HGLOBAL h) {
    const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
    if (!p) return std::string();
    std::string text(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
    return text;
}

// New(cService, cTopic, cItem, bAction, bEnd)
Value mNew(Frame& f) {
    const Value& s = f.self();
    setData(s, DdeData::nService, num(addAtom(f.arg(1))));
    setData(s, DdeData::nTopic, num(addAtom(f.arg(2))));
    setData(s, DdeData::nItem, num(addAtom(f.arg(3))));
    setData(s, DdeData::bAction, f.arg(4));
    setData(s, DdeData::bEnd, f.arg(5));
    setData(s, DdeData::lActive, flag(false));
    coreState().ddeConversations.push_back(s);
    return s;
}

// Broadcasts the initiate; a server answers at once (DDEACK) and the conversation is active.
Value mActivate(Frame& f) {
    const Value& s = f.self();
    CoreState& st = coreState();
    st.ddeState = WM_DDE_INITIATE;
    LPARAM names = MAKELPARAM(getData(s, DdeData::nService).asInt64(), getData(s, DdeData::nTopic).asInt64());
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(mainWindow()), names,
                        SMTO_ABORTIFHUNG, kInitiateLimitMs, &answer);
    return getData(s, DdeData::lActive);
}

// Execute(cCommand): true when the server took the command.
Value mExecute(Frame& f) {
    const Value& s = f.self();
    HWND server = serverOf(s);
    if (!server) {
        rt::runtime().call("MSGALERT", {Value::string("DDE Object not properly initialized!")});
        return flag(false);
    }
    CoreState& st = coreState();
    HGLOBAL block = commandBlock(f.arg(1).isString() ? f.arg(1).str() : std::string());
    if (!block) return flag(false);
    st.ddeState = WM_DDE_EXECUTE;
    st.ddeAckStatus = 0;
    bool posted = PostMessageW(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(mainWindow()),
                               reinterpret_cast<LPARAM>(block)) != 0;
    if (posted)
        serveMessagesUntil(
            [&] { return st.ddeState == WM_DDE_ACK || !IsWindow(server) || !getData(s, DdeData::lActive).asLogical(); },
            kExecuteLimitMs, nullptr, kServerCheckMs);
    bool acknowledged = posted && st.ddeState == WM_DDE_ACK;
    if (st.ddeState == WM_DDE_EXECUTE) st.ddeState = 0;   // a late answer finds nothing waiting
    GlobalFree(block);
    return flag(acknowledged && accepted(st.ddeAckStatus) && getData(s, DdeData::lActive).asLogical());
}

// End(): tells the server, runs bEnd once for an active conversation, frees the names and
// leaves the conversation list.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    if (HWND server = serverOf(s)) postTerminate(server, 0);
    setData(s, DdeData::oWndServer, Value());
    if (getData(s, DdeData::lActive).asLogical() && isBlockData(s, DdeData::bEnd)) {
        Value block = getData(s, DdeData::bEnd);
        setData(s, DdeData::bEnd, Value());
        evalBlock(block, {});
    }
    for (DdeData name : {DdeData::nService, DdeData::nTopic, DdeData::nItem}) {
        if (ATOM a = static_cast<ATOM>(getData(s, name).asInt64())) GlobalDeleteAtom(a);
        setData(s, name, num(0));
    }
    setData(s, DdeData::lActive, flag(false));
    std::erase_if(coreState().ddeConversations, [&](const Value& c) { return c.identical(s); });
    return Value();
}

// DDEACK(hWndServer, nParam)
Value fnDdeAck(Frame& f) {
    dde::acknowledged(toHwnd(f.arg(1)), static_cast<LPARAM>(f.arg(2).deref().asInt64()));
    return Value();
}

// DDETERMINATE(hWnd)
Value fnDdeTerminate(Frame& f) {
    dde::terminated(toHwnd(f.arg(1)));
    return Value();
}

Value fnDdeCommand(Frame& f) { return handleValue(commandBlock(f.arg(1).isString() ? f.arg(1).str() : std::string())); }

Value fnDdeGetCommand(Frame& f) { return Value::string(blockText(toHandle<HGLOBAL>(f.arg(1)))); }

}  // namespace tdde_local
}  // namespace

void dde::acknowledged(HWND server, LPARAM packed) {
    using namespace tdde_local;
    CoreState& st = coreState();
    if (st.ddeState == WM_DDE_INITIATE) {
        if (!st.ddeConversations.empty()) {
            const Value& c = st.ddeConversations.back();
            setData(c, DdeData::oWndServer, windowObjectFor(server));
            setData(c, DdeData::lActive, flag(true));
        }
        st.ddeState = WM_DDE_ACK;
    } else if (st.ddeState == WM_DDE_EXECUTE) {
        // The answer to an execute packs its status and the command's block.
        UINT_PTR status = 0, commands = 0;
        UnpackDDElParam(WM_DDE_ACK, packed, &status, &commands);
        FreeDDElParam(WM_DDE_ACK, packed);
        st.ddeAckStatus = static_cast<int>(status & 0xFFFF);
        st.ddeState = WM_DDE_ACK;
    }
}

void dde::terminated(HWND from) {
    using namespace tdde_local;
    CoreState& st = coreState();
    if (auto due = std::find(st.ddeTerminating.begin(), st.ddeTerminating.end(), from); due != st.ddeTerminating.end()) {
        st.ddeTerminating.erase(due);
        return;
    }
    std::vector<Value> conversations = st.ddeConversations;
    for (const Value& c : conversations)
        if (serverOf(c) == from) {
            sel::End(c);
            return;
        }
    postTerminate(from, 1);
}

void registerTDde() {
    using namespace tdde_local;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DDEACK", fnDdeAck}, {"DDETERMINATE", fnDdeTerminate}, {"DDECOMMAND", fnDdeCommand},
        {"DDEGETCOMMAND", fnDdeGetCommand},
    };
    rt::defineLibrary(kFunctions);
    rt::ClassBuilder b("TDde");
    b.dataList<DdeData>();
    b.method("New", mNew).method("Activate", mActivate).method("Execute", mExecute).method("End", mEnd);
    b.build();
}

}  // namespace win
