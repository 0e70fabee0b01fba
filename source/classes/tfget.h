// The formatted-text editor's window side, shared by its files (tfget.cpp: creation, value,
// layout and painting; tfget_keys.cpp: keys, mouse and commands) and by the line functions
// callable by name (function/flinefuncs.cpp). The text, its wrap and its edits are the portable
// model (source/gtf/fgetmodel.h); here it is measured and drawn with GDI.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "source/classes/prelude.h"
#include "source/gtf/fgetmodel.h"
#include "source/winapi/gdi.h"

namespace win {

// Measures runs on a device context; fonts are font handles.
class DcMeasure : public gtf::Device {
public:
    HDC dc = nullptr;
    int extent(gtf::FontId font, std::string_view text) override;
    int height(gtf::FontId font) override { return metrics(font).tmHeight; }
    int ascent(gtf::FontId font) override { return metrics(font).tmAscent; }
    int overhang(gtf::FontId font) override { return metrics(font).tmOverhang; }
    gtf::FontId makeFont(const gtf::FontEntry&) override { return 0; }
    void releaseFont(gtf::FontId) override {}
    void forget() { metrics_.clear(); }
    void forget(gtf::FontId font) { metrics_.erase(font); }

private:
    const TEXTMETRICW& metrics(gtf::FontId font);
    std::map<gtf::FontId, TEXTMETRICW> metrics_;
};

// The editor's device: its fonts are shared TFont objects, ended once each.
class EditorDevice : public DcMeasure {
public:
    gtf::FontId makeFont(const gtf::FontEntry& entry) override;
    void releaseFont(gtf::FontId font) override;
    Value fontObject(gtf::FontId font) const;
    Value fontObjects() const;   // the font table as an array, in order of making

private:
    std::vector<std::pair<gtf::FontId, Value>> fonts_;
};

// One editor's model, its device context (held from Default until destruction) and its
// mouse and Shift state.
struct FGetModel {
    EditorDevice device;
    gtf::Editor editor{device};
    std::unique_ptr<gdi::DeviceContext> dc;
    bool selecting = false;   // the mouse is selecting
    bool shift = false;       // Shift is held and extends the selection
};

// The editor object's model, made on first use.
FGetModel& fgetModel(const Value& self);
// The model dropped: fonts ended, device context released.
void dropFGetModel(const Value& self);
// Live models and device contexts they hold, for leak checks.
int liveFGetModels();

// A font entry from a TFont object's attributes, and a TFont object for an entry.
gtf::FontEntry fontEntryOf(const Value& font);
Value newFontObject(const gtf::FontEntry& entry);

// One line painted: the band in the background colour, the selection highlighted, the runs at
// the baseline from the aligned start. Answers (row + line height) x (text width + margin);
// with `last` given, non-zero and equal to that, nothing is drawn (a zero value tells nothing
// about where an empty line was, so it never skips a paint).
struct LinePaint {
    HWND window = nullptr;
    HDC dc = nullptr;
    int row = 0, margin = 0, align = 0;
    COLORREF background = 0;
    std::optional<std::pair<size_t, size_t>> selection;
    std::optional<int64_t> last;
};
int64_t paintLine(DcMeasure& m, const std::vector<gtf::Run>& runs, const LinePaint& p);
// x where a line's text starts, before the margin.
int lineStart(HWND window, int textWidth, int align);
// Creates and shows the caret at a column of a line.
struct CaretPlace {
    HWND window = nullptr;
    int row = 0, x = 0, margin = 0, align = 0;
    size_t column = 0;
    bool insert = true, clip = true;
};
void placeCaret(DcMeasure& m, const std::vector<gtf::Run>& runs, const CaretPlace& c);

// tfget.cpp: after a change, the data slots from the model, the scroll bars and the window.
void syncEditor(const Value& self);
void repaintEditor(const Value& self);
// CheckState, then bLocate with (line number, column).
void locateEditor(const Value& self);
// The caret shown at its place when the editor has the focus.
void showEditorCaret(const Value& self);

// tfget_keys.cpp
void addFGetKeyMethods(rt::ClassBuilder& b);
// tfget_print.cpp: Print()
Value printEditor(const Value& self);

}  // namespace win
