// What building the browses' classes shares: the steps of the record browses' New and
// ReDefine (TWBrowse here, the data grid TSBrowse in grid/): the place New takes, the window
// data both take from their arguments at the same distances, the alias they are made over,
// joining the parent; and the registration of a group of methods from a table.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "runtime/classes.h"
#include "source/browses/browseaccess.h"

namespace win::browse {

// New's (nRow, nCol, nWidth, nHeight) at arguments 1 to 4 (0, 0, 100, 100 when missing), in
// rows and columns of 14 by 8 pixels unless `pixel`: written as the window's rectangle.
void placeNew(const Value& s, Frame& f, bool pixel);

// Where a New or a ReDefine takes the window data every record browse keeps (0: not taken).
struct WindowArgs {
    int id = 0;         // nId
    int owner = 0;      // oWnd
    int change = 0;     // bChange, then bLDblClick and bRClicked
    int cursor = 0;     // oCursor
    int message = 0;    // cMsg, then lUpdate
    int when = 0;       // bWhen
    int design = 0;     // lDesign
    int valid = 0;      // bValid
    int leftClick = 0;  // bLClicked
};
void takeWindowArgs(const Value& s, Frame& f, const WindowArgs& at);

// Joins the parent: created at once when the parent has its window, and then `made` runs (the
// font, Default); else left to the parent's initialisation.
void joinParent(const Value& s, const Value& parent, const std::function<void()>& made);

// A browse's methods by name, registered in the order given (the order a class lists its
// messages in).
struct NamedMethod {
    std::string_view name;
    rt::NativeFn fn;
};
void addMethods(rt::ClassBuilder& b, std::initializer_list<NamedMethod> methods);

// The alias a browse is made over: the one given, else the current work area's.
Value aliasArg(const Value& given);

}  // namespace win::browse
