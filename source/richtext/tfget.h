// The formatted-text editor's window side, shared by its files (tfget.cpp: creation, value,
// layout and painting; tfget_keys.cpp: keys, mouse and commands) and by the line functions
// callable by name (richtext/flinefuncs.cpp). The text, its wrap and its edits are the portable
// model (source/gtf/fgetmodel.h); here it is measured and drawn with GDI.
#pragma once

#include <windows.h>

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "source/base/prelude.h"
#include "source/gtf/fgetmodel.h"
#include "source/winapi/gdi.h"
#include "source/base/newargs.h"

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
    // Counts fonts ended: a handle may come back as another font, so what was painted with the
    // old one is not known to be on screen any more.
    int64_t fontsEnded() const { return ended_; }

private:
    std::vector<std::pair<gtf::FontId, Value>> fonts_;
    int64_t ended_ = 0;
};

// A line as it was last painted at a place of the window: a later draw skips it only when the
// same text, formats and shown selection would go to the same place (the painter's value alone
// cannot tell a changed line of equal size from an unchanged one).
struct PaintedLine {
    int row = 0, height = 0, margin = 0, clientWidth = 0;
    COLORREF background = 0;
    gtf::Line line;   // with its mark only when shown
    int64_t value = 0;
};

// One editor's model, its device context (held from Default until destruction), its mouse and
// Shift state, the TFLine objects handed out, what is on screen and the scroll bars' settings.
struct FGetModel {
    EditorDevice device;
    gtf::Editor editor{device};
    std::unique_ptr<gdi::DeviceContext> dc;
    bool selecting = false;   // the mouse is selecting
    bool shift = false;       // Shift is held and extends the selection
    std::unordered_map<uint64_t, Value> lineObjects;   // by line identity
    std::vector<PaintedLine> painted;                  // the visible lines from the top
    int64_t paintedFonts = 0;                          // fontsEnded() when they were painted
    int filledFrom = INT_MAX;                          // the background fills the window from here down
    std::array<int, 3> vbar{-1, -1, -1};               // min, max, position
    std::array<int, 4> hbar{-1, -1, -1, -1};           // min, max, page, position
    int64_t key = 0;                                   // the editor object's nModel
    size_t pruneAt = 64;                               // line objects counted before gone ones are let go
    int64_t linesDrawn = 0;                            // lines painted, for tests of what a key costs
    std::optional<bool> blockShown;                    // VisibleBlock's choice, until the focus changes
    // While the left button is down: the pointer in client coordinates (tests give their own).
    std::function<std::optional<POINT>(HWND)> dragPointer = pointerWhileButtonDown;
    static std::optional<POINT> pointerWhileButtonDown(HWND window);
};

// The editor object's model, made on first use.
FGetModel& fgetModel(const Value& self);
// A model by its key (nModel); null when it is gone.
FGetModel* fgetModelByKey(int64_t key);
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
// The visible lines that differ from what is on screen drawn on the held device context (or the
// whole window through a paint when none is held); `force` draws every visible line.
void drawLines(const Value& self, bool force = false);

// A line given by number (clamped; nil: the caret's) or by its TFLine object.
size_t lineIndex(const Value& self, const Value& line);

// tfget_lines.cpp: TFLine objects live over the model's lines.
// The object of a line (made on first need, the same object while the line exists).
Value lineObject(FGetModel& m, size_t line);
// The index of a line object of this editor; nullopt for another's, a detached or a gone line.
std::optional<size_t> lineIndexOf(FGetModel& m, const Value& line);
// Objects of lines that are gone let go; with `all`, every object detached (the model ends).
void detachLineObjects(FGetModel& m, bool all);
void addFLineMethods(rt::ClassBuilder& b);   // TFLine's live reads
void addFGetLineMethods(rt::ClassBuilder& b);   // TFGet's line list and per-line edits
// CheckState, then bLocate with (line number, column).
void locateEditor(const Value& self);
// The caret shown at its place when the editor has the focus.
void showEditorCaret(const Value& self);

// tfget_keys.cpp
void addFGetKeyMethods(rt::ClassBuilder& b);
// tfget_view.cpp: the scroll bars as TScrollBar objects over the window's own bars (made once),
// and the view, drawing, caret and selection commands.
void makeEditorBars(const Value& self, bool vertical, bool horizontal);
void addFGetViewMethods(rt::ClassBuilder& b);
// tfget_print.cpp: Print()
Value printEditor(const Value& self);

}  // namespace win

namespace win::tfline {
// TFLine as the library's C++ makes it, instead of the class function by name.
// A new TFLine object, as TFLine():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
}  // namespace win::tfline
