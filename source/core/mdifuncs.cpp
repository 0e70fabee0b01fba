// GETWNDFRAME, GETFRAMEPROC, GETMDICHLPROC and CMDISTRUCT.
#include <windows.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/winapi/mdi.h"
#include "source/winapi/wintext.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::intOr;
using rt::lib::textOr;

namespace {

// Longest class name and title a creation record carries.
constexpr size_t kMaxClassChars = 19, kMaxTitleChars = 99;

Value fnGetWndFrame(Frame&) { return coreState().lastFrame; }

Value fnGetFrameProc(Frame&) { return handleValue(&mdiFrameProc); }

Value fnGetMdiChildProc(Frame&) { return handleValue(&DefMDIChildProcW); }

// A text that records may point to for the life of the process: each distinct one kept once.
const wchar_t* keptText(std::wstring text) { return coreState().mdiTexts.insert(std::move(text)).first->c_str(); }

// CMDISTRUCT(cClass, cTitle, nTop, nLeft, nBottom, nRight, nStyle, nParam): the child's creation
// record as text. Its texts stay valid after later calls; a class name longer than a record
// takes is refused (""), a longer title is cut.
Value fnCMdiStruct(Frame& f) {
    std::wstring cls = wideFromAnsi(textOr(f, 1)), title = wideFromAnsi(textOr(f, 2));
    if (cls.size() > kMaxClassChars) return Value::string("");
    if (title.size() > kMaxTitleChars) title.resize(kMaxTitleChars);
    MDICREATESTRUCTW r = mdiCreateRecord(keptText(std::move(cls)), keptText(std::move(title)), intOr(f, 3, 0),
                                         intOr(f, 4, 0), intOr(f, 5, 0), intOr(f, 6, 0), intOr(f, 7, 0),
                                         static_cast<LPARAM>(intOr(f, 8, 0)));
    return Value::string(std::string(reinterpret_cast<const char*>(&r), sizeof r));
}

}  // namespace

void registerMdiFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GETWNDFRAME", fnGetWndFrame}, {"GETFRAMEPROC", fnGetFrameProc}, {"GETMDICHLPROC", fnGetMdiChildProc},
        {"CMDISTRUCT", fnCMdiStruct},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
