// The record browses' shared construction steps (browsebuild.h).
#include "source/browses/browsebuild.h"

#include "runtime/tables/workarea.h"
#include "source/base/twindowdata.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"

namespace win::browse {

// Carries out the shared steps of making a browse, writing into the object passed and keeping no
// state here. placeNew and takeWindowArgs turn the call's arguments into window data; joinParent
// then creates the window or defers it.
void placeNew(const Value& s, Frame& f, bool pixel) {
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    const int64_t width = rt::lib::intOr(f, 3, 100), height = rt::lib::intOr(f, 4, 100);
    if (!pixel) {
        top *= 14;
        left *= 8;
    }
    // The edges are inclusive and only the origin is scaled: row 2, column 3 at 100 by 100 gives
    // top 28, left 24, bottom 127, right 123.
    setRectData(s, top, left, top + height - 1, left + width - 1);
}

void takeWindowArgs(const Value& s, Frame& f, const WindowArgs& at) {
    if (at.id) setData(s, WindowData::nId, f.arg(at.id));
    if (at.owner) setData(s, WindowData::oWnd, f.arg(at.owner));
    // One position stands for three consecutive arguments: 7 reads 7, 8 and 9.
    if (at.change) {
        setData(s, ControlData::bChange, f.arg(at.change));
        setData(s, WindowData::bLDblClick, f.arg(at.change + 1));
        setData(s, WindowData::bRClicked, f.arg(at.change + 2));
    }
    if (at.cursor) setData(s, WindowData::oCursor, f.arg(at.cursor));
    if (at.message) {
        setData(s, WindowData::cMsg, f.arg(at.message));
        setData(s, ControlData::lUpdate, flag(f.arg(at.message + 1).asLogical()));
    }
    if (at.when) setData(s, WindowData::bWhen, f.arg(at.when));
    if (at.design) setData(s, WindowData::lDesign, flag(f.arg(at.design).asLogical()));
    if (at.valid) setData(s, WindowData::bValid, f.arg(at.valid));
    if (at.leftClick) setData(s, WindowData::bLClicked, f.arg(at.leftClick));
}

void joinParent(const Value& s, const Value& parent, const std::function<void()>& made) {
    // Read before createOrDefer, so `made` depends on the parent's state on entry.
    const bool now = windowOf(parent) != nullptr;
    createOrDefer(s, parent);
    if (now) made();
}

void addMethods(rt::ClassBuilder& b, std::initializer_list<NamedMethod> methods) {
    for (const NamedMethod& m : methods) b.method(m.name, m.fn);
}

Value aliasArg(const Value& given) {
    // An empty string counts as given and is returned unchanged; only a non-string is replaced.
    return given.isString() ? given : Value::string(rt::tables::current::alias());
}

}  // namespace win::browse
