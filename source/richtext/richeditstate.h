// The rich edit layer's process-wide state and the OLE record of one control. Internal to
// function/richedit*.cpp. Only the GUI thread touches it; it lives as long as the process.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <richedit.h>
#include <richole.h>

#include <memory>
#include <vector>

#include "runtime/lib/uitext.h"
#include "source/richtext/richedit.h"

namespace win::richedit {

struct Callback;
struct DataObject;

// One control's OLE objects: the control's IRichEditOle, our callback and data objects, the
// storage (a temporary compound file deleted on release), and the medium and format the data
// object was last given.
struct OleRecord {
    HWND owner = nullptr;
    IRichEditOle* reOle = nullptr;
    Callback* callback = nullptr;
    DataObject* data = nullptr;
    IStorage* storage = nullptr;
    STGMEDIUM medium{};
    FORMATETC format{};
    ~OleRecord();
};

struct State {
    int oleInits = 0;
    std::vector<std::unique_ptr<OleRecord>> records;
    OleRecord* current = nullptr;
    int version = -1;   // the control library's minor version; -1 until read
    LinkOpener opener;
    PageCalls pages;
    int liveObjects = 0;
};

State& state();
// The record of a control's window; null when it has none.
OleRecord* recordOf(HWND control);

}  // namespace win::richedit

namespace win::richedit {
void registerOleRecordFunctions();   // richeditole.cpp
void registerPrintFunctions();       // richeditprint.cpp
// A page took no character of the text (a picture taller than the page): printing stops here
// and the user is told with this message.
inline const char* const kStalledPage = rt::uiText<u8"El texto no cabe en la página: la impresión se detuvo.">;
void stalled();
}  // namespace win::richedit
