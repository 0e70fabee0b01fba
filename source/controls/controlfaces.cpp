// The screens' face of the control classes: the named options laid out as their New and
// ReDefine take them.
#include "source/controls/controlfaces.h"

#include <span>
#include <vector>

#include <memory>

#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/objdata.h"
#include "source/controls/tactivexdata.h"
#include "source/controls/tfolderdata.h"

namespace win {

using rt::Value;

namespace {
namespace controlfaces_local {
const rt::Selector kNew("New"), kReDefine("ReDefine"), kDo("Do");

// A bare object of the library's class (New not run), as its class function gives it.
Value bare(const char* className) { return rt::newObject(rt::runtime().classes.find(className)); }

Value numberOrNil(const std::optional<int64_t>& n) { return n ? Value::integer(*n) : Value(); }

Value texts(const std::vector<std::string>& list) {
    std::vector<Value> out;
    for (const std::string& t : list) out.push_back(Value::string(t));
    return Value::array(std::move(out));
}

}  // namespace controlfaces_local
}  // namespace

// New(nRow, nCol, bText, oWnd, cPicture, oFont, lCentered, lRight, lBorder, lPixel, nClrText,
//     nClrBack, nWidth, nHeight, ...)
Value makeSay(const SayOptions& o) {
    std::vector<Value> a(21);
    a[0] = Value::number(o.row, 1), a[1] = Value::number(o.col, 1);
    a[2] = o.text;
    a[3] = o.window;
    a[5] = o.font;
    a[6] = Value::logical(o.centred);
    a[9] = Value::logical(o.pixels);
    a[10] = controlfaces_local::numberOrNil(o.textColour), a[11] = controlfaces_local::numberOrNil(o.backColour);
    a[12] = Value::integer(o.width), a[13] = Value::integer(o.height);
    return controlfaces_local::kNew(rt::runtime().call("TSAY"), std::span<const Value>(a));
}

// New(nRow, nCol, bSetGet, nTotal, oWnd, nWidth, nHeight, lUpdate, lPixel, oFont, cText,
//     lNoPercentage, nClrPane, nClrText, nClrBar, nClrBText, lDesign)
Value makeMeter(const MeterOptions& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(17);
    a[0] = Value::number(o.row, 1), a[1] = Value::number(o.col, 1);
    a[2] = o.value;
    if (a[2].isNil()) {
        auto value = std::make_shared<Value>(Value::integer(0));
        a[2] = rt::nativeBlock([value](rt::Frame& f) {
            if (f.count() > 0 && f.arg(1).isNumber()) *value = f.arg(1);
            return *value;
        });
    }
    a[3] = Value::integer(o.total);
    a[4] = o.window;
    a[5] = Value::integer(o.width), a[6] = Value::integer(o.height);
    a[7] = Value::logical(o.updated);
    a[8] = Value::logical(o.pixels);
    a[11] = Value::logical(o.noPercentage);
    a[12] = numberOrNil(o.paneColour), a[14] = numberOrNil(o.barColour);
    return kNew(bare("TMeter"), std::span<const Value>(a));
}

// New(oWnd, cProgID, nRow, nCol, nWidth, nHeight)
Value makeActiveX(const Value& window, const std::string& progId) {
    using namespace controlfaces_local;
    return kNew(bare("TActiveX"), {window, Value::string(progId)});
}

Value activeXHost(const Value& control) { return getData(control, ActiveXData::hActiveX); }

Value activeXDo(const Value& control, const std::string& method, std::initializer_list<Value> args) {
    std::vector<Value> a{Value::string(method)};
    a.insert(a.end(), args.begin(), args.end());
    return controlfaces_local::kDo(control, std::span<const Value>(a));
}

// ReDefine(nId, bSetGet, aItems, oWnd, nHelpId, bValid, bChange, ...)
Value redefineComboBox(const ComboBoxRedefinition& o) {
    using namespace controlfaces_local;
    std::vector<Value> a(7);
    a[0] = Value::integer(o.id);
    a[1] = o.value;
    a[2] = texts(o.items);
    a[3] = o.dialog;
    a[6] = o.change;
    return kReDefine(bare("TComboBox"), std::span<const Value>(a));
}

// ReDefine(nId, aPrompts, aDialogs, oWnd, ...)
Value redefineFolder(const FolderRedefinition& o) {
    using namespace controlfaces_local;
    return kReDefine(bare("TFolder"), {Value::integer(o.id), texts(o.prompts), texts(o.pages), o.dialog});
}

const rt::ArrayData* folderPages(const Value& folder) { return getData(folder, FolderData::aDialogs).arr(); }

// New(nRow, nCol, cResName, ...)
Value iconFromResource(const std::string& name) { return controlfaces_local::kNew(rt::runtime().call("TICON"), {Value(), Value(), Value::string(name)}); }

}  // namespace win
