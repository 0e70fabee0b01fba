// Shared pieces of the controls over the system's window classes (stdcontrol.h).
#include "source/controls/stdcontrol.h"

#include <cstdio>

#include "runtime/error.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/valuetext.h"
#include "source/base/windowtable.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace stdcontrol_local {

// Looks through a reference before testing, so a variable passed by reference is judged by what it
// holds. A letter without a case, '.' among them, accepts anything.
bool ofKind(const Value& raw, char kind) {
    const Value& v = raw.deref();
    switch (kind) {
        case 'N': return v.isNumber();
        case 'C': return v.isString();
        case 'L': return v.isLogical();
        case 'B': return v.isBlock();
        case 'O': return v.isObject();
        case 'A': return v.isArray();
        default: return true;
    }
}

}  // namespace stdcontrol_local
}  // namespace

bool argsOfKinds(const Frame& f, std::string_view method, std::string_view kinds) {
    using namespace stdcontrol_local;
    // Letter i speaks for argument i + 1, since arguments count from 1; arguments beyond the last
    // letter go unchecked.
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Value& v = f.arg(static_cast<int>(i + 1));
        // A nil passes for every letter, so optional arguments can be left out.
        if (v.deref().isNil() || ofKind(v, kinds[i])) continue;
        rt::ErrorInfo e = rt::lib::callError(f, rt::eg::Arg, rt::lib::kNoClassicSubCode, "Argument error");
        e.operation = rt::className(f.self()) + ":" + std::string(method);
        rt::raiseSubst(std::move(e));
        // The first mismatch ends the check, so one call raises at most one error; the caller must
        // stop on false.
        return false;
    }
    return true;
}

void holdFont(const Value& self, const Value& font) {
    if (!font.isObject()) return;
    // The count lives in the font object itself, so controls sharing a font add to the same
    // number.
    setData(font, FontData::nCount, num(getData(font, FontData::nCount).asInt64() + 1));
    setData(self, WindowData::oFont, font);
}

Value ownerArg(const Frame& f, int i) { return f.arg(i).isObject() ? f.arg(i) : defaultWindow(); }

void joinOwner(const Value& self, const Value& owner, const char* winClass) {
    if (!windowOf(owner)) {
        if (owner.isObject()) sel::DefControl(owner, {self});
        return;
    }
    sel::Create(self, {Value::string(winClass)});
    // When no window came out of Create, the control takes no font and stays out of the owner's
    // list.
    if (!windowOf(self)) return;
    Value font = getData(self, WindowData::oFont);
    if (font.isObject()) sel::SetFont(self, {font});
    else sel::GetFont(self);
    Value controls = getData(owner, WindowData::aControls);
    // The list is made on first use; the assignment inside the call leaves the new array in
    // `controls` too, so the push below finds an array either way.
    if (!controls.isArray()) setData(owner, WindowData::aControls, controls = Value::array());
    controls.arr()->items.push_back(self);
}

std::string captionOf(const Value& value, const Value& picture) {
    const Value& v = value.deref();
    // The picture is tried before the type tests, so it also formats numbers and even nil; an
    // empty picture counts as none.
    if (picture.isString() && !picture.str().empty())
        return rt::picture::transform(v, picture.str());
    if (v.isString()) return v.str();
    if (v.isNil()) return std::string();
    return rt::lib::valueAsChar(v);
}

int textWidthIn(const Value& font, const std::string& text) {
    gdi::WindowContext dc(nullptr);
    Value h = sendIf(font, sel::hFont);
    // The font has to be in the context before measuring, otherwise the extent would be that of
    // the context's own font.
    gdi::Selection inFont(dc, toHandle<HFONT>(h));
    std::wstring wide = wideFromAnsi(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

std::string threeWide(int64_t n) {
    // Three is a minimum width: 7 gives two spaces and "7", while 1234 keeps its four digits. The
    // longest 64-bit number takes 20 characters and the terminator, which fits in 24.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%3lld", static_cast<long long>(n));
    return buf;
}

DesignPlace designPlaceOf(const Value& self, int64_t extra) {
    int64_t top = getData(self, WindowData::nTop).asInt64(), left = getData(self, WindowData::nLeft).asInt64();
    Value caption = getData(self, WindowData::cCaption);
    // With left 10, right 109 and `extra` 1 the width is 109 - 10 + 1 = 100; an `extra` of 1 suits
    // rectangles whose far edges are inside.
    return {top, left, getData(self, WindowData::nRight).asInt64() - left + extra,
            getData(self, WindowData::nBottom).asInt64() - top + extra, caption.isString() ? caption.str() : std::string()};
}

void writeOrReadCaption(const Value& self) {
    HWND h = windowOf(self);
    if (!h) return;
    Value caption = getData(self, WindowData::cCaption);
    // An empty caption counts as unknown, so it is replaced by the window's text and does not
    // clear it.
    if (caption.isString() && !caption.str().empty()) SetWindowTextW(h, wideFromAnsi(caption.str()).c_str());
    else setData(self, WindowData::cCaption, Value::string(windowText(h)));
}

void setUsualData(const Value& self, const Value& msg, const Value& update, const Value& when, const Value& valid) {
    setData(self, WindowData::cMsg, msg);
    // Anything but a logical true is stored as false, whereas the message and both blocks are
    // stored as they come, nil included.
    setData(self, ControlData::lUpdate, flag(update.isLogical() && update.asLogical()));
    setData(self, WindowData::bWhen, when);
    setData(self, WindowData::bValid, valid);
}

bool fileExists(const std::string& path) {
    // An empty path gets the failure value without asking the system, so both cases end in the one
    // test below.
    DWORD a = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The text is moved into the block, which can therefore outlive the caller's string.
Value textBlock(std::string text) {
    return rt::nativeBlock([text = std::move(text)](Frame&) { return Value::string(text); });
}

void setColours(const Value& self, const Value& owner, const Value& text, const Value& back, COLORREF pane) {
    Value fore = text.isNumber() ? text : getData(owner, WindowData::nClrText);
    // Last resort when neither the argument nor the owner has a numeric colour: the system's
    // button text colour.
    if (!fore.isNumber()) fore = num(GetSysColor(COLOR_BTNTEXT));
    sel::SetColor(self, {fore, back.isNumber() ? back : num(pane)});
}

}  // namespace win
