// Finding and reading another process's windows (see windows.h).
#include "tools/guidriver/windows.h"

#include <cstdio>
#include <cstdlib>

#include <cwctype>

namespace guidriver {

namespace {

constexpr UINT kAskLimitMs = 2000;   // a window that does not answer in this time is hung

bool contains(const std::wstring& hay, const std::wstring& needle) { return hay.find(needle) != std::wstring::npos; }

// Windows registers class names without regard to case, so class=button finds a "Button".
bool sameClass(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// The cheap tests run first: visibility and class come from the system, while textOf sends
// messages to the owner and can wait for it. An empty key is not tested, so a selector with no
// top-level key accepts any visible window.
bool topLevelMatches(const Selector& s, HWND h) {
    if (!s.hidden && !IsWindowVisible(h)) return false;
    if (!s.cls.empty() && !sameClass(classOf(h), s.cls)) return false;
    if (s.title.empty() && s.wholeTitle.empty()) return true;
    std::wstring t = textOf(h);
    if (!s.wholeTitle.empty() && t != s.wholeTitle) return false;
    return s.title.empty() || contains(t, s.title);
}

bool childMatches(const Selector& s, HWND h) {
    if (!s.hidden && !IsWindowVisible(h)) return false;
    // A negative id means none was asked for.
    if (s.id >= 0 && GetDlgCtrlID(h) != s.id) return false;
    if (!s.childClass.empty() && !sameClass(classOf(h), s.childClass)) return false;
    if (s.text.empty() && s.wholeText.empty()) return true;
    std::wstring t = textOf(h);
    if (!s.wholeText.empty() && t != s.wholeText) return false;
    return s.text.empty() || contains(t, s.text);
}

// Shared by EnumWindows and EnumChildWindows; lp carries the address of the caller's vector, and
// TRUE keeps the enumeration going.
BOOL CALLBACK collect(HWND h, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> all;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&all));
    return all;
}

// MDI children, the windows a frame shows as its documents.
std::vector<HWND> mdiChildren(const std::vector<HWND>& tops) {
    std::vector<HWND> out;
    // Only the direct children of an MDIClient are documents; what lies deeper belongs to a
    // document.
    for (HWND top : tops)
        for (HWND c : descendants(top))
            if (sameClass(classOf(c), L"MDIClient"))
                for (HWND doc = GetWindow(c, GW_CHILD); doc; doc = GetWindow(doc, GW_HWNDNEXT)) out.push_back(doc);
    return out;
}

HWND childOf(const Selector& s, HWND top) {
    int skip = s.nth;
    for (HWND c : descendants(top))
        if (childMatches(s, c) && skip-- == 0) return c;
    return nullptr;
}

// A top-level window that matches but lacks the child does not end the search. The nth count
// starts again in each candidate, so matches are never added up across windows.
HWND findIn(const Selector& s, const std::vector<HWND>& candidates) {
    for (HWND top : candidates) {
        if (!topLevelMatches(s, top)) continue;
        if (!s.child) return top;
        if (HWND c = childOf(s, top)) return c;
    }
    return nullptr;
}

}  // namespace

std::wstring wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    // The first call only measures. With the length given explicitly no terminator is counted, so
    // n is exactly the size of the result; a length of zero would be an error, hence the early
    // return.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string Selector::describe() const {
    std::string d;
    auto add = [&](const char* key, const std::wstring& v) {
        if (!v.empty()) d += std::string(d.empty() ? "" : " ") + key + "=" + quoted(utf8(v));
    };
    add("title", title);
    add("wholetitle", wholeTitle);
    add("class", cls);
    if (id >= 0) d += std::string(d.empty() ? "" : " ") + "id=" + std::to_string(id);
    add("child", childClass);
    add("text", text);
    add("wholetext", wholeText);
    if (nth) d += " nth=" + std::to_string(nth);
    if (handle) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "handle=0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
        d += std::string(d.empty() ? "" : " ") + buf;
    }
    return d.empty() ? "(cualquier ventana)" : d;
}

bool selectorOf(const Command& cmd, Selector& s, std::string& error) {
    auto text = [&](const char* key, std::wstring& into) {
        if (auto v = cmd.option(key)) into = wide(*v);
    };
    text("title", s.title);
    // Fills the same field as title, so in wins when a command gives both.
    text("in", s.title);
    text("wholetitle", s.wholeTitle);
    text("class", s.cls);
    text("child", s.childClass);
    text("text", s.text);
    text("wholetext", s.wholeText);
    auto id = cmd.number("id", -1);
    auto nth = cmd.number("nth", 0);
    auto hidden = cmd.number("hidden", 0);
    if (!id || !nth || !hidden || *nth < 0) {
        error = "id, nth y hidden llevan números";
        return false;
    }
    if (auto handle = cmd.option("handle")) {
        char* end = nullptr;
        // Base 16 takes the digits with or without 0x: "0x1a2b" and "1a2b" both give 6699.
        // Trailing characters are refused through *end, and zero because a null handle means that
        // none was given.
        unsigned long long v = std::strtoull(handle->c_str(), &end, 16);
        if (handle->empty() || *end || !v) {
            error = "handle lleva un número hexadecimal, 0x...";
            return false;
        }
        s.handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(v));
    }
    s.id = static_cast<int>(*id);
    s.nth = static_cast<int>(*nth);
    s.hidden = *hidden != 0;
    s.anyTopLevel = s.title.empty() && s.wholeTitle.empty() && s.cls.empty();
    // nth counts by its presence, not its value: nth=0 alone asks for the first descendant, not
    // for the top-level window.
    s.child = s.id >= 0 || !s.childClass.empty() || !s.text.empty() || !s.wholeText.empty() || cmd.has("nth");
    return true;
}

HWND findWindow(const Selector& s) {
    // A handle stands for the top-level part: its other keys must hold, the child keys look inside.
    if (s.handle) return IsWindow(s.handle) && topLevelMatches(s, s.handle) ? (s.child ? childOf(s, s.handle) : s.handle) : nullptr;
    // One snapshot serves both passes, so the MDI search looks under the same frames.
    std::vector<HWND> tops = topLevelWindows();
    if (HWND h = findIn(s, tops)) return h;
    // Documents of an MDI frame are found by their own titles.
    if (!s.anyTopLevel) return findIn(s, mdiChildren(tops));
    return nullptr;
}

// It looks before it checks the clock, so a timeout of 0 still gives one try. The limit is tested
// only between looks, and a slow answer to textOf can stretch the wait past it.
HWND waitWindow(const Selector& s, DWORD timeoutMs) {
    ULONGLONG end = GetTickCount64() + timeoutMs;
    while (true) {
        if (HWND h = findWindow(s)) return h;
        if (GetTickCount64() >= end) return nullptr;
        Sleep(50);
    }
}

// The selector is evaluated afresh each time: a window that changes its title counts as gone, and
// another one that matches keeps the wait going.
bool waitGone(const Selector& s, DWORD timeoutMs) {
    ULONGLONG end = GetTickCount64() + timeoutMs;
    while (findWindow(s)) {
        if (GetTickCount64() >= end) return false;
        Sleep(50);
    }
    return true;
}

std::wstring classOf(HWND h) {
    wchar_t buf[256] = {};
    // On failure buf stays zeroed and the result is empty, which equals no class a selector asks
    // for.
    GetClassNameW(h, buf, 256);
    return buf;
}

// The text is asked by message because GetWindowTextW does not fetch the text of a control in
// another process. It remains as the fallback, reading the stored caption without waiting for the
// owner.
std::wstring textOf(HWND h) {
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAskLimitMs, &length)) {
        // WM_GETTEXT counts the terminator in the size it is given but not in its answer: for
        // "Abrir" the length is 5, the buffer 6 and got 5.
        std::wstring buf(static_cast<size_t>(length) + 1, L'\0');
        DWORD_PTR got = 0;
        if (SendMessageTimeoutW(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG,
                                kAskLimitMs, &got)) {
            buf.resize(static_cast<size_t>(got));
            return buf;
        }
    }
    wchar_t buf[1024] = {};
    GetWindowTextW(h, buf, 1024);
    return buf;
}

HWND topLevelOf(HWND h) {
    // GA_ROOT follows parents, not owners, so an owned dialog is its own top level.
    HWND root = GetAncestor(h, GA_ROOT);
    return root ? root : h;
}

std::vector<HWND> descendants(HWND h) {
    std::vector<HWND> all;
    EnumChildWindows(h, collect, reinterpret_cast<LPARAM>(&all));
    return all;
}

HWND focusIn(HWND h) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set.
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(h, nullptr), &info)) {
        if (info.hwndFocus) return info.hwndFocus;
        if (info.hwndActive) return info.hwndActive;
    }
    return h;
}

// Items are appended without clearing the vector; selected becomes -1 when nothing is selected or
// the question fails.
bool itemsOf(HWND h, std::vector<std::wstring>& items, int& selected) {
    std::wstring cls = classOf(h);
    UINT count, length, text, current;
    // ComboLBox is the class of a combo box's drop-down list, which answers the list box messages.
    if (sameClass(cls, L"ListBox") || sameClass(cls, L"ComboLBox")) {
        count = LB_GETCOUNT, length = LB_GETTEXTLEN, text = LB_GETTEXT, current = LB_GETCURSEL;
    } else if (sameClass(cls, L"ComboBox")) {
        count = CB_GETCOUNT, length = CB_GETLBTEXTLEN, text = CB_GETLBTEXT, current = CB_GETCURSEL;
    } else {
        return false;
    }
    auto ask = [&](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        DWORD_PTR r = 0;
        // -1 is also LB_ERR and CB_ERR, so a timeout reads like the control's own error; as the
        // count it skips the loop.
        if (!SendMessageTimeoutW(h, msg, w, l, SMTO_ABORTIFHUNG, kAskLimitMs, &r)) return -1;
        return static_cast<LRESULT>(r);
    };
    LRESULT n = ask(count, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        LRESULT len = ask(length, static_cast<WPARAM>(i), 0);
        // The text message carries no buffer size, so the room must come from the length asked
        // just before, plus the terminator.
        std::wstring buf(len > 0 ? static_cast<size_t>(len) + 1 : 1, L'\0');
        LRESULT got = ask(text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
        // An item that fails still goes in as an empty string, keeping positions in items equal to
        // the control's indexes and to selected.
        buf.resize(got > 0 ? static_cast<size_t>(got) : 0);
        items.push_back(buf);
    }
    selected = static_cast<int>(ask(current, 0, 0));
    return true;
}

}  // namespace guidriver
