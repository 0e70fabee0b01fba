// A small window program for the GUI driver's tests: an edit field, buttons, a check box, a
// list, a combo, a menu and two painted colours, each behaving in a way a test can see from
// outside. "&Aceptar" (or Enter) shows a message box with the typed text; the menu's
// "&Opciones/&Abrir" opens a window titled "Abierta"; closing ends the program with code 0.
#include <windows.h>

#include <initializer_list>

namespace {

// Builds one top-level window with its child controls and runs a message loop until that window is
// destroyed. wWinMain registers the class and creates the window; sampleProc makes the controls
// while handling WM_CREATE, so they exist before the window is first shown. Button clicks, Enter
// and menu choices reach it as WM_COMMAND and are told apart by the ids below. Destroying the
// window posts the quit message that ends the loop.
constexpr int kEdit = 101, kCheck = 102, kList = 103, kCombo = 104, kAccept = 400, kLocked = 402;
constexpr int kOpen = 301, kQuit = 302;
// A COLORREF keeps red in its low byte, then green, then blue: 58368 is 228 * 256, so green 228
// alone, and 8388608 is 128 * 65536, so blue 128 alone.
constexpr COLORREF kGreen = 58368, kNavy = 8388608;   // the colours the tests sample
// FillRect leaves out the right and bottom edges, so the green box covers x 320 to 399 and y 10 to
// 49. The controls end at x 310, so none covers a box.
constexpr RECT kGreenBox{320, 10, 400, 50}, kNavyBox{320, 60, 400, 100};

// For a child window the menu argument carries the control's id, which GetDlgItem and WM_COMMAND
// use later.
HWND make(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void showTyped(HWND w) {
    wchar_t typed[200] = {};
    GetDlgItemTextW(w, kEdit, typed, 200);
    // The prefix takes 9 characters and the typed text at most 199, so both fit in 260 with the
    // terminator.
    wchar_t message[260] = L"Escrito: ";
    lstrcatW(message, typed);
    MessageBoxW(w, message, L"Mensaje", MB_OK);
}

LRESULT CALLBACK sampleProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: {
            make(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 200, 24, w, kEdit);
            make(L"BUTTON", L"&Aceptar", WS_TABSTOP | BS_DEFPUSHBUTTON, 220, 10, 90, 26, w, kAccept);
            make(L"BUTTON", L"&Marcar", WS_TABSTOP | BS_AUTOCHECKBOX, 10, 44, 120, 22, w, kCheck);
            EnableWindow(make(L"BUTTON", L"&Bloqueado", WS_TABSTOP, 220, 44, 90, 26, w, kLocked), FALSE);
            HWND list = make(L"LISTBOX", L"", WS_BORDER | WS_TABSTOP | LBS_NOTIFY, 10, 76, 120, 80, w, kList);
            for (const wchar_t* s : {L"uno", L"dos", L"tres"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            HWND combo = make(L"COMBOBOX", L"", WS_TABSTOP | CBS_DROPDOWNLIST, 140, 76, 130, 120, w, kCombo);
            for (const wchar_t* s : {L"Quincenal", L"Mensual"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            SendMessageW(combo, CB_SETCURSEL, 1, 0);
            SetFocus(GetDlgItem(w, kEdit));
            return 0;
        }
        case WM_ACTIVATE:
            // Answered here without DefWindowProcW, which would give the focus to the window
            // itself.
            if (LOWORD(wp) != WA_INACTIVE) SetFocus(GetDlgItem(w, kEdit));   // the typing goes to the edit
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w, &ps);
            fill(dc, kGreenBox, kGreen);
            fill(dc, kNavyBox, kNavy);
            EndPaint(w, &ps);
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                // IsDialogMessageW turns Enter in the edit field into IDOK, while a click on the
                // button sends kAccept; both need the same answer.
                case IDOK:
                case kAccept: showTyped(w); return 0;
                case kOpen:
                    CreateWindowExW(0, L"STATIC", L"Abierta", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 300, 240, 80,
                                    w, nullptr, GetModuleHandleW(nullptr), nullptr);
                    return 0;
                case kQuit: DestroyWindow(w); return 0;
            }
            break;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

HMENU sampleMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kOpen, L"&Abrir");
    AppendMenuW(file, MF_STRING, kQuit, L"&Salir");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&Opciones");
    return bar;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = sampleProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"MuestraDriver";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(WS_EX_CONTROLPARENT, L"MuestraDriver", L"Ventana de muestra – Nómina", WS_OVERLAPPEDWINDOW,
                             40, 40, 440, 260, nullptr, sampleMenu(), instance, nullptr);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    SetFocus(GetDlgItem(w, kEdit));
    MSG m;
    // GetMessageW gives 0 for the quit message and -1 on an error, so "> 0" stops on both. A
    // message IsDialogMessageW has handled is already dispatched and must not be dispatched again.
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        // Tab, Enter and mnemonics as in a dialog.
        if (IsDialogMessageW(w, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
