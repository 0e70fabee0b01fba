// The main window's system services callable by name (Windows only): the connectivity check,
// OLE's end, the support window, and the memory status behind CHECKMIMEMORIA.
#include <windows.h>
#include <ole2.h>

#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/screens/frameservices.h"
#include "app/shell/startfuncs.h"
#include "runtime/classes.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "source/controls/activex.h"
#include "runtime/runtime.h"
#include "source/controls/controlfaces.h"
#include "source/core/tmdichild.h"
#include "source/core/windowface.h"
#include "source/core/windowmakers.h"

namespace app {

namespace {
namespace frameservices_local {

using rt::Value;

constexpr const char* kMakerSite = "http://www.kestrune.com";
constexpr const char* kSupportPage = "http://www.kestrune.com/contacto.htm";

// A library loaded for the life of the object.
struct Library {
    explicit Library(const char* name) : h(LoadLibraryA(name)) {}
    ~Library() {
        if (h) FreeLibrary(h);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    HMODULE h;
};

Value fnConnected(rt::Frame&) { return connectedToInternet(); }

Value fnOleUninitialize(rt::Frame&) {
    OleUninitialize();
    return Value();
}

// CARGASOPORTE(): an MDI child with the maker's support page in a web-browser control; while
// the program has no host for such controls the child says so.
Value fnCargaSoporte(rt::Frame&) {
    Value child = win::makeMdiChild(
        {.bottom = 515, .right = 785, .pixels = true, .title = rt::uiText<u8"Kestrune - Soporte En Línea">, .frame = pub::OWIN.get()});
    win::window::activate(child, {});
    bool made = false;
    if (isDefined("TACTIVEX")) {
        Value control = win::makeActiveX(child, "Shell.Explorer");
        // Made only when the control itself was: a host without one answers no dispatch.
        const Value host = control.isObject() ? win::activeXHost(control) : Value();
        if (win::actx::dispatchOf(win::actx::hostIn(host))) {
            win::setClientControl(child, control);
            win::activeXDo(control, "Navigate", {Value::string(kSupportPage)});
            made = true;
        }
    }
    if (!made)
        msgInfo(std::string(rt::uiText<u8"No se pudo crear el navegador (Shell.Explorer) en esta ventana: esta versión no "
                                         "incluye controles ActiveX.\r\nVisite ">) + kSupportPage,
                kAttention);
    return child;
}

MemoryStatus systemMemory() {
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    if (!GlobalMemoryStatusEx(&m)) return MemoryStatus{};
    return MemoryStatus{m.ullAvailPhys, m.ullAvailVirtual, m.ullAvailPageFile};
}

const ui::ScreenMaker kFrameServices([] {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ESTAMOSCONECTADOSAINTERNET", fnConnected},
        {"OLEUNINITIALIZE", fnOleUninitialize},
        {"CARGASOPORTE", fnCargaSoporte},
    };
    rt::defineApplication(kFunctions);
    setMemoryStatusSource(systemMemory);
});

}  // namespace frameservices_local
}  // namespace

rt::Value connectedToInternet() {
    using namespace frameservices_local;
    Library wininet("Wininet.dll");
    if (!wininet.h) {
        msgInfo("Error:no cargada librería", "WinInet");
        return rt::Value::integer(-1);
    }
    using Check = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD);
    auto check = reinterpret_cast<Check>(reinterpret_cast<void*>(GetProcAddress(wininet.h, "InternetCheckConnectionA")));
    if (!check) {
        msgInfo("Error:no inicializa librería", "WinInet");
        return rt::Value::logical(false);
    }
    constexpr DWORD kForceConnection = 1;
    return rt::Value::logical(check(kMakerSite, kForceConnection, 0) != FALSE);
}

}  // namespace app
