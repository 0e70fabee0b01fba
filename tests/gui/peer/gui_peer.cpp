// A second process for the GUI tests: a DDE server and a clipboard user, in plain Win32.
//   gui_peer dde serve|silent|refuse|end|vanish FILE  serves service "NominaPrueba", topic
//       "Sistema": every command that arrives is written to FILE as it came; then it is
//       acknowledged (serve), left unanswered (silent), refused (refuse), the conversation is
//       terminated (end), or the process ends at once (vanish).
//   gui_peer dde hung FILE                       hangs when asked to initiate.
//   gui_peer clip-put                            puts the wide text "Año ñandú" on the clipboard
//   gui_peer clip-get FILE                       writes the clipboard's wide text to FILE in UTF-8
//   gui_peer focus                               shows a window titled "NominaFocoPeer" and
//       takes the focus to it, as a user switching to another program.
// The window's class is "NominaDdePeer" and its title the mode. It ends on a terminate, or
// after kLifeMs whatever happens.
#include <windows.h>
#include <dde.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kLifeMs = 30000;
constexpr int kAckPositive = 0x8000;
const wchar_t kClass[] = L"NominaDdePeer";
const wchar_t kPeerText[] = L"Año ñandú";

std::wstring mode, outFile;

std::wstring atomName(UINT_PTR atom) {
    wchar_t buf[256] = {};
    GlobalGetAtomNameW(static_cast<ATOM>(atom), buf, 256);
    return buf;
}

void writeFile(const std::string& bytes) {
    if (FILE* f = _wfopen(outFile.c_str(), L"wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

void acknowledge(HWND self, HWND client, int status, LPARAM commands) {
    PostMessageW(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(self),
                 PackDDElParam(WM_DDE_ACK, static_cast<UINT_PTR>(status), static_cast<UINT_PTR>(commands)));
}

LRESULT CALLBACK serverProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    HWND client = reinterpret_cast<HWND>(wp);
    switch (msg) {
        case WM_DDE_INITIATE:
            if (mode == L"hung") Sleep(kLifeMs);
            if (atomName(LOWORD(lp)) == L"NominaPrueba" && atomName(HIWORD(lp)) == L"Sistema")
                SendMessageW(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(h), lp);
            return 0;
        case WM_DDE_EXECUTE: {
            HGLOBAL block = reinterpret_cast<HGLOBAL>(lp);
            if (const char* p = static_cast<const char*>(GlobalLock(block))) {
                writeFile(std::string(p, strnlen(p, GlobalSize(block))));
                GlobalUnlock(block);
            }
            if (mode == L"serve") acknowledge(h, client, kAckPositive, lp);
            else if (mode == L"refuse") acknowledge(h, client, 0, lp);
            else if (mode == L"vanish") ExitProcess(0);
            else if (mode == L"end") {
                PostMessageW(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(h), 0);
                DestroyWindow(h);
            }
            return 0;
        }
        case WM_DDE_TERMINATE:
            PostMessageW(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(h), 0);
            DestroyWindow(h);
            return 0;
        case WM_TIMER: DestroyWindow(h); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(h, msg, wp, lp);
    }
}

int serve() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = serverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    HWND h = CreateWindowW(kClass, mode.c_str(), WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    if (!h) return 1;
    SetTimer(h, 1, kLifeMs, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    return 0;
}

LRESULT CALLBACK focusProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER || msg == WM_CLOSE) PostQuitMessage(0);
    return DefWindowProcW(h, msg, wp, lp);
}

int takeFocus() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = focusProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"NominaFocoPeer";
    RegisterClassW(&wc);
    HWND h = CreateWindowW(wc.lpszClassName, L"NominaFocoPeer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 100,
                           nullptr, nullptr, wc.hInstance, nullptr);
    if (!h) return 1;
    SetForegroundWindow(h);
    SetActiveWindow(h);
    SetFocus(h);
    SetTimer(h, 1, kLifeMs, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    return 0;
}

bool openClipboard() {
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(20);
    }
    return false;
}

int putText() {
    if (!openClipboard()) return 1;
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof kPeerText);
    std::memcpy(GlobalLock(h), kPeerText, sizeof kPeerText);
    GlobalUnlock(h);
    bool put = SetClipboardData(CF_UNICODETEXT, h) != nullptr;
    CloseClipboard();
    return put ? 0 : 1;
}

int getText() {
    if (!openClipboard()) return 1;
    std::string utf8;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h));
        int n = WideCharToMultiByte(CP_UTF8, 0, p, -1, nullptr, 0, nullptr, nullptr);
        utf8.resize(n > 0 ? n - 1 : 0);
        WideCharToMultiByte(CP_UTF8, 0, p, -1, utf8.data(), n, nullptr, nullptr);
        GlobalUnlock(h);
    }
    CloseClipboard();
    writeFile(utf8);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring what = argc > 1 ? argv[1] : L"";
    if (what == L"dde" && argc > 3) {
        mode = argv[2];
        outFile = argv[3];
    } else if (argc > 2) {
        outFile = argv[2];
    }
    LocalFree(argv);
    if (what == L"dde") return serve();
    if (what == L"clip-put") return putText();
    if (what == L"clip-get") return getText();
    if (what == L"focus") return takeFocus();
    return 2;
}
