// Window-side file functions: dropped files, long names, drives, and padding text to a width
// in pixels on the screen.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/strings.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/drives.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/textmeasure.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Counts the closing zero, so a dropped name is given with at most 248 characters.
constexpr size_t kDroppedNameBuffer = 249;

Value fnDragAcceptFiles(Frame& f) {
    DragAcceptFiles(toHwnd(f.arg(1)), f.arg(2).asLogical());
    return Value();
}

Value fnDragQueryFiles(Frame& f) {
    HDROP drop = toHandle<HDROP>(f.arg(1));
    Value files = Value::array();
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
        // Cleared on each turn, so a query that fails adds an empty name and not the one before
        // it.
        wchar_t name[kDroppedNameBuffer] = {};
        DragQueryFileW(drop, i, name, static_cast<UINT>(kDroppedNameBuffer));
        files.arr()->items.push_back(Value::string(ansiFromWide(name)));
    }
    return files;
}

// The point goes back through the caller's array, changed in place: a shorter one is grown to two
// items, a longer one keeps the rest. The answer says whether the drop fell in the client area.
Value fnDragQueryPoint(Frame& f) {
    POINT p{};
    BOOL inClient = DragQueryPoint(toHandle<HDROP>(f.arg(1)), &p);
    if (rt::ArrayData* a = f.arg(2).arr()) {
        if (a->size() < 2) a->items.resize(2);
        a->items[0] = Value::integer(p.x);
        a->items[1] = Value::integer(p.y);
    }
    return Value::logical(inClient != 0);
}

// The drop handle belongs to the window's DropFiles, which finishes it.
// The long name of the last component of an existing path, "" when it cannot be found.
std::string longComponent(const std::string& path) {
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileW(wideFromAnsi(path).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    // Only the first match is needed, and data already holds it, so the search handle is closed at
    // once.
    FindClose(h);
    return ansiFromWide(data.cFileName);
}

// SFN2LFN(cPath): every component of an existing path in its long form.
Value fnSfn2Lfn(Frame& f) {
    std::string path = rt::lib::textOr(f, 1);
    std::replace(path.begin(), path.end(), '/', '\\');
    // Outer blanks are cut before the path is tested; a text of blanks alone becomes empty and is
    // answered with "".
    size_t a = path.find_first_not_of(' '), b = path.find_last_not_of(' ');
    path = a == std::string::npos ? std::string() : path.substr(a, b - a + 1);
    if (path.empty() || GetFileAttributesW(wideFromAnsi(path).c_str()) == INVALID_FILE_ATTRIBUTES) return Value::string("");
    bool drive = path.size() >= 2 && path[1] == ':';
    // A bare root such as "C:" or "C:\" has no component to look up, so it is answered as it
    // stands.
    if (drive && path.size() < 4) return Value::string(path);
    // The part before start is copied unchanged: 3 characters for "C:\DIR", 2 for "C:DIR", none
    // without a drive.
    size_t start = drive ? (path.size() > 2 && path[2] == '\\' ? 3 : 2) : 0;
    std::string out = path.substr(0, start);
    // Each turn looks up the path as far as the end of one component and appends only that
    // component's long name. With "C:\PROGRA~1\X", pos is 3 and slash 11, so the prefix is
    // "C:\PROGRA~1"; the next turn starts at 12. The prefix is cut from the given path, not from
    // out, so its positions stay valid while out grows.
    for (size_t pos = start; pos < path.size();) {
        size_t slash = path.find('\\', pos);
        size_t end = slash == std::string::npos ? path.size() : slash;
        std::string prefix = path.substr(0, end);
        // An empty component, from a leading or doubled backslash, is not looked up; its backslash
        // is still copied, so the start of "\\server\share" survives. A name that cannot be found
        // stays as given.
        std::string name = end > pos ? longComponent(prefix) : std::string();
        out += name.empty() ? path.substr(pos, end - pos) : name;
        if (slash == std::string::npos) break;
        out += "\\";
        pos = slash + 1;
    }
    return Value::string(out);
}

UINT driveType(const Frame& f) {
    std::string root = rt::lib::textOr(f, 1);
    // With a null root, Windows answers for the drive of the current directory.
    if (root.empty()) return GetDriveTypeW(nullptr);
    // GetDriveTypeW expects a root with its closing backslash, so "D:" is completed to "D:\".
    if (root.size() == 2 && root[1] == ':') root += "\\";
    return GetDriveTypeW(wideFromAnsi(root).c_str());
}

// GETLOCALDRIVES(): the local drive roots, upper case.
Value fnGetLocalDrives(Frame&) {
    Value drives = Value::array();
    for (const std::string& root : driveRoots(logicalDriveStrings())) drives.arr()->items.push_back(Value::string(root));
    return drives;
}

// GETDRIVETYPE(cRoot): the drive's kind as text.
Value fnGetDriveTypeText(Frame& f) {
    // Kept as the caller wrote it, because the message for a missing root repeats it; driveType
    // completes its own copy.
    const std::string root = rt::lib::textOr(f, 1);
    switch (driveType(f)) {
    case DRIVE_NO_ROOT_DIR: return Value::string(root + " does not exist");
    case DRIVE_REMOVABLE: return Value::string("Removable Media");
    case DRIVE_FIXED: return Value::string("Hard Drive");
    case DRIVE_REMOTE: return Value::string("Network Drive");
    case DRIVE_CDROM: return Value::string("CD ROM Drive");
    case DRIVE_RAMDISK: return Value::string("RAM Drive");
    default: return Value::string("");
    }
}

Value fnIsCdRom(Frame& f) { return Value::logical(driveType(f) == DRIVE_CDROM); }
Value fnIsDiskette(Frame& f) { return Value::logical(driveType(f) == DRIVE_REMOVABLE); }

// ADRIVES(nType = 0): diskette drives (types 0, 1) and the other drives (types 0, 2).
Value fnADrives(Frame& f) {
    int64_t type = rt::lib::intOr(f, 1, 0);
    Value drives = Value::array();
    for (char d = 'A'; d <= 'Z'; ++d) {
        std::string root = std::string(1, d) + ":\\";
        UINT t = GetDriveTypeW(wideFromAnsi(root).c_str());
        // A and B count only as removable drives, and only for types 0 and 1.
        bool diskette = d <= 'B' && (type == 0 || type == 1) && t == DRIVE_REMOVABLE;
        // From C on, a CD drive counts even with no disc in it, while another drive must answer
        // for the name NUL in its root, which shows that it can be reached. A type other than 0, 1
        // or 2 leaves the list empty.
        bool other = d >= 'C' && (type == 0 || type == 2) &&
                     (t == DRIVE_CDROM || GetFileAttributesW(wideFromAnsi(root + "NUL").c_str()) != INVALID_FILE_ATTRIBUTES);
        if (diskette || other) drives.arr()->items.push_back(Value::string(std::string(1, d) + ":"));
    }
    return drives;
}

Value fnGetTextWidth(Frame& f) {
    // The device context comes first in the call and the text second, the reverse of the order
    // screenTextWidth takes.
    return Value::integer(screenTextWidth(f.arg(2).str(), toHandle<HDC>(f.arg(1)), toHandle<HFONT>(f.arg(3))));
}

// The answer is never empty: pad would otherwise add nothing on each turn and not end.
std::string fillOf(const Frame& f) { return f.arg(3).isString() && !f.arg(3).str().empty() ? f.arg(3).str() : std::string(" "); }

// Adds whole fills on one side and measures the full text again after each, so the result may pass
// the width by part of a fill. A text 32 pixels wide with a fill of 5 and a goal of 40 goes to 37
// and then 42. A text already wide enough comes back uncut.
Value pad(Frame& f, bool left) {
    std::string text = rt::lib::textOr(f, 1);
    std::string fill = fillOf(f);
    int64_t pixels = f.arg(2).asInt64();
    while (screenTextWidth(text) < pixels) text = left ? fill + text : text + fill;
    return Value::string(text);
}

Value fnXPadR(Frame& f) { return pad(f, false); }
Value fnXPadL(Frame& f) { return pad(f, true); }

Value fnXPadC(Frame& f) {
    std::string text = rt::lib::textOr(f, 1);
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    text = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
    std::string fill = fillOf(f);
    // At least 1, since the fill's width is a divisor below.
    int width = screenTextWidth(text), fillWidth = std::max(1, screenTextWidth(fill));
    int64_t pixels = f.arg(2).asInt64();
    if (pixels <= width) return Value::string(text);
    // Turns the missing pixels into a count of characters, rounded down. A text of 5 characters
    // and 30 pixels, a goal of 60 and a fill 5 pixels wide give 5 + 30 / 5 = 11 columns.
    const int64_t columns = static_cast<int64_t>(text.size()) + (pixels - width) / fillWidth;
    return Value::string(rt::lib::paddedCenter(text, columns, fill.empty() ? ' ' : fill[0]));
}

}  // namespace

void registerFileShellFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DRAGACCEPTFILES", fnDragAcceptFiles}, {"DRAGQUERYFILES", fnDragQueryFiles},
        {"DRAGQUERYPOINT", fnDragQueryPoint}, {"DRAGFINISH", rt::answerNil}, {"SFN2LFN", fnSfn2Lfn},
        {"ISCDROM", fnIsCdRom}, {"ISDISKETTE", fnIsDiskette}, {"ADRIVES", fnADrives},
        {"GETLOCALDRIVES", fnGetLocalDrives}, {"GETDRIVETYPE", fnGetDriveTypeText}, {"GETTEXTWIDTH", fnGetTextWidth},
        {"XPADR", fnXPadR}, {"XPADL", fnXPadL}, {"XPADC", fnXPadC},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
