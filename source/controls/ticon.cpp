// TIcon: a 32 x 32 control showing an icon from the resource library or a file; the control
// owns the icon, and a file's icon that a resource replaces is destroyed at once.
#include <windows.h>
#include <shellapi.h>

#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/ticondata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/base/resources.h"
#include "source/controls/ticon.h"
#include "source/base/classmake.h"
#include "source/graphics/gdifuncs.h"
#include "source/winapi/winfuncs.h"

namespace win {

namespace {
namespace ticon_local {

// Gives a control an icon taken from a file, a resource or both, and frees it again. New loads the
// icon at once, while ReDefine only records the names and leaves the loading to Initiate. hIcon is
// the shared slot: once New or ReDefine has zeroed it, it is written through replaceIcon alone,
// which destroys a different icon it displaces, so setting hIcon directly would leak the old
// handle. Paint draws whatever the slot holds, and Destroy empties it before the inherited Destroy
// runs.
void replaceIcon(const Value& s, const Value& icon) {
    Value old = getData(s, IconData::hIcon);
    if (old.asInt64() && old.asInt64() != icon.asInt64()) DestroyIcon(toHandle<HICON>(old));
    setData(s, IconData::hIcon, icon.asInt64() ? icon : num(0));
}

// Answers 0 for a value that is no string, an empty one or a path that does not exist. Index 0
// asks for the file's first icon. The caller takes over the handle and has to pass it to
// replaceIcon.
Value fileIcon(const Value& file) {
    if (!file.isString() || file.str().empty() || GetFileAttributesA(file.str().c_str()) == INVALID_FILE_ATTRIBUTES)
        return num(0);
    return handleValue(ExtractIconA(programInstance(), file.str().c_str(), 0));
}

// A resource may be named by text or by number; nil, an empty text and other types give 0 without
// a lookup.
Value resourceIcon(const Value& name) {
    if (!(name.isString() && !name.str().empty()) && !name.isNumber()) return num(0);
    return handleValue(loadIcon(resourceModule(), name));
}

// The file's icon, then the resource's when there is one (it wins; the file's is destroyed).
void loadIcons(const Value& s) {
    Value fromFile = fileIcon(getData(s, IconData::cIcoFile));
    if (fromFile.asInt64()) replaceIcon(s, fromFile);
    Value fromResource = resourceIcon(getData(s, IconData::cResName));
    if (fromResource.asInt64()) replaceIcon(s, fromResource);
}

// New(nRow, nCol, cResName, cIcoFile, lBorder, bLClicked, oWnd, lUpdate, bWhen, nClrFore, nClrBack)
Value mNew(Frame& f) {
    const Value& s = f.self();
    setData(s, IconData::hIcon, num(0));
    setData(s, IconData::cResName, f.arg(3));
    setData(s, IconData::cIcoFile, f.arg(4));
    Value parent = f.arg(7).isObject() ? f.arg(7) : defaultWindow();
    setData(s, WindowData::oWnd, parent);
    setData(s, WindowData::bLClicked, f.arg(6));
    setData(s, ControlData::lUpdate, flag(f.arg(8).asLogical()));
    setData(s, WindowData::bWhen, f.arg(9));
    // A row is 14 pixels and a column 8. Row 2, column 5 gives top 28, left 40, bottom 59 and
    // right 71, the far edges being the last pixels of the square.
    int64_t top = f.arg(1).asInt64() * 14, left = f.arg(2).asInt64() * 8;
    setRectData(s, top, left, top + 31, left + 31);
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | (f.arg(5).asLogical() ? WS_BORDER : 0)));
    setData(s, WindowData::nId, sel::GetNewId(s));
    // Colours not given are taken from the parent, so the parent has to be settled before this
    // point.
    Value text = getData(parent, WindowData::nClrText), pane = getData(parent, WindowData::nClrPane);
    sel::SetColor(s, {rt::lib::valueOr(f, 10, text), rt::lib::valueOr(f, 11, pane)});
    // Comes before createOrDefer because Windows creates a window only from a class it already
    // knows.
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    loadIcons(s);
    createOrDefer(s, parent);
    return s;
}

// ReDefine(nId, cResName, cIcoFile, bLClicked, lUpdate, oWnd, bWhen)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    setData(s, IconData::hIcon, num(0));
    setData(s, IconData::cResName, f.arg(2));
    setData(s, IconData::cIcoFile, f.arg(3));
    setData(s, WindowData::bLClicked, f.arg(4));
    setData(s, ControlData::lUpdate, flag(f.arg(5).asLogical()));
    setData(s, WindowData::bWhen, f.arg(7));
    // The parent is not stored here as in New but handed to the inherited Redefine with the id.
    Value idAndParent[] = {f.arg(1), f.arg(6)};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndParent);
}

// If New has already loaded an icon, replaceIcon destroys that one when the newly loaded handle
// differs.
Value mInitiate(Frame& f) {
    Value r = sel::Initiate.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
    loadIcons(f.self());
    return r;
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    // Needs hDC to hold a device context; the answer is false when DrawIcon fails.
    return flag(DrawIcon(toHandle<HDC>(getData(s, WindowData::hDC)), 0, 0, toHandle<HICON>(getData(s, IconData::hIcon))) != 0);
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }

Value mSetName(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).str().empty() && !f.arg(1).isNumber()) return Value();
    setData(s, IconData::cResName, f.arg(1));
    // The old icon goes before the lookup, so a name that yields no icon leaves the control blank.
    // In loadIcons the file's icon stays in that case.
    replaceIcon(s, num(0));
    replaceIcon(s, resourceIcon(f.arg(1)));
    InvalidateRect(windowOf(s), nullptr, TRUE);
    return Value();
}

Value mSetFile(Frame& f) {
    const Value& s = f.self();
    // Returning here leaves both the recorded file name and the present icon as they were.
    if (!f.arg(1).isString() || GetFileAttributesA(f.arg(1).str().c_str()) == INVALID_FILE_ATTRIBUTES) return Value();
    Value icon = fileIcon(f.arg(1));
    setData(s, IconData::cIcoFile, f.arg(1));
    replaceIcon(s, icon);
    InvalidateRect(windowOf(s), nullptr, TRUE);
    return Value();
}

// WM_NCHITTEST is answered with nil and never reaches the inherited handler; other messages go up
// with their arguments unchanged.
Value mHandleEvent(Frame& f) {
    if (f.arg(1).asInt64() == WM_NCHITTEST) return Value();
    return sel::HandleEvent.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
}

Value mDestroy(Frame& f) {
    replaceIcon(f.self(), num(0));
    return sel::Destroy.sendSuper(f.self(), f.methodClass, {});
}

// Without a window this class's Destroy is called directly, so the icon is still freed.
Value mEnd(Frame& f) {
    if (!windowOf(f.self())) return mDestroy(f);
    return sel::End.sendSuper(f.self(), f.methodClass, {});
}

}  // namespace ticon_local
}  // namespace

void registerTIcon() {
    using namespace ticon_local;
    rt::ClassBuilder b("TIcon", {"TControl"});
    b.dataList<IconData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("ReDefine", mReDefine).method("Display", mDisplay).method("Paint", mPaint);
    b.method("Destroy", mDestroy).method("HandleEvent", mHandleEvent).method("SetName", mSetName);
    b.method("SetFile", mSetFile).method("Initiate", mInitiate).method("End", mEnd);
    b.build();
}

rt::Value ticon::make(NewArgs newArgs) { return newObjectOf("TIcon", newArgs); }

}  // namespace win
