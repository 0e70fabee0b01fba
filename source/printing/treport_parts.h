// The report engine's pieces shared by its files.
//
// A report (TReport) is defined (columns TRColumn, groups TRGroup, title/header/footer TRLine),
// activated (Stabilize lays it out on its device, perhaps turned to landscape), played inside
// the progress dialog (one data line per record, groups and totals), and ended. Its device is a
// printer object (TPrinter: device pixels) or the text-file device TRFile (characters and
// lines); the engine reaches either only through the same messages (Say, Line, Box, FillRect,
// GetTextWidth, GetTextHeight, StartPage, EndPage, End, ...), so one layout serves both. Rules
// and grids of a text file are box characters written as they are (CharSay), not converted.
//
//   defined ──Activate──> stable ──Play──> pages ──End──> device ended (printer/file)
//                                                    └──> preview on the spooled pages (screen)
//
// The report owns its device fonts, pens and shading brush and releases them at End, on
// every way out; the previous resource module comes back on every way out too.
#pragma once

#include <string>
#include <vector>

#include "runtime/classes.h"
#include "runtime/selector.h"
#include "runtime/value.h"
#include "source/printing/treportdata.h"
#include "source/printing/trpartsdata.h"
#include "source/base/newargs.h"

namespace win::report {

using R = ReportData;
using C = RColumnData;
using G = RGroupData;
using L = RLineData;

// Small readers of data slots.
template <rt::DataEnum E>
int64_t intOf(const rt::Value& o, E e) { return rt::readData(o, e).asInt64(); }
template <rt::DataEnum E>
double numOf(const rt::Value& o, E e) { return rt::readData(o, e).asDouble(); }
template <rt::DataEnum E>
bool isOn(const rt::Value& o, E e) { return rt::readData(o, e).asLogical(); }
template <rt::DataEnum E>
void setInt(const rt::Value& o, E e, int64_t n) { rt::writeData(o, e, rt::Value::integer(n)); }
template <rt::DataEnum E>
void setOn(const rt::Value& o, E e, bool b) { rt::writeData(o, e, rt::Value::logical(b)); }
// The items of an array data (empty for anything else).
template <rt::DataEnum E>
std::vector<rt::Value> itemsOf(const rt::Value& o, E e) {
    rt::Value a = rt::readData(o, e);
    return a.isArray() ? a.arr()->items : std::vector<rt::Value>{};
}

// A block's value (nil for anything that is no block); a plain value stands for itself when
// `plain` is true.
rt::Value evalOr(const rt::Value& block, std::initializer_list<rt::Value> args = {}, bool plain = false);
// A value as the report prints it: text as it is, anything else through its picture.
std::string formatted(const rt::Value& v, const rt::Value& picture);
// The text of a value (nil: empty).
std::string textOf(const rt::Value& v);

// The device.
bool isTextFile(const rt::Value& device);
int64_t textWidth(const rt::Value& report, const std::string& text, int64_t font);
int64_t fontHeight(const rt::Value& report, int64_t font);
rt::Value fontAt(const rt::Value& report, int64_t font);   // 1-based, out of range: the first
rt::Value penAt(const rt::Value& report, int64_t pen);     // 1-based, out of range: the rule pen
int64_t penWidth(const rt::Value& pen);
// Writes text at (row, col) in a font index; pad 1 left at col, 2 ending at col, 3 centred on col;
// in the font's colour unless a colour is given.
void say(const rt::Value& report, int64_t row, int64_t col, const std::string& text, int64_t font, int pad,
         bool opaque = false, const rt::Value& colour = rt::Value());
// Box characters on a text file, written as they are.
void sayRaw(const rt::Value& report, int64_t row, int64_t col, const std::string& bytes);
void line(const rt::Value& report, int64_t top, int64_t left, int64_t bottom, int64_t right, const rt::Value& pen);
void fill(const rt::Value& report, int64_t top, int64_t left, int64_t bottom, int64_t right);

// Layout (treport_layout.cpp).
void stabilize(const rt::Value& report);
int64_t lineCount(const rt::Value& column);
void stabilizeLine(const rt::Value& line, int64_t row);
void stabilizeColumn(const rt::Value& column, int64_t order);
void stabilizeGroup(const rt::Value& group, int64_t order);
int64_t titleHeight(const rt::Value& column, int64_t line);
// The height of a rule: one line on a text file, else 10 times the rule pen's width.
int64_t ruleBand(const rt::Value& report);

// Lines, pages, rules, totals and groups (treport_page.cpp).
void startLine(const rt::Value& report, int64_t height, bool separator);
void endLine(const rt::Value& report, int64_t height);
void startPage(const rt::Value& report);
void endPage(const rt::Value& report);
void colTitle(const rt::Value& report);
void totalLine(const rt::Value& report, int64_t kind, int64_t pos);
void pageTotal(const rt::Value& report);
void shadow(const rt::Value& report, int64_t height);
void grid(const rt::Value& report, int64_t height, int64_t row, const std::string& ch);
void separator(const rt::Value& report, int64_t pen, int64_t row);
void startGroup(const rt::Value& report, size_t n);
void endGroup(const rt::Value& report, size_t n);
void sayData(const rt::Value& column, int64_t row, int64_t line);
// Data line `line` of a column as printed (picture or memo line), trimmed.
std::string dataLine(const rt::Value& column, int64_t line);
// The underline of a data line at `row`: under its text only or across the column, once or twice.
void underline(const rt::Value& column, int64_t row, const std::string& text, bool underText, bool twice);
// A column's separator: a line across it at `row` in its pen (only with lSeparator unless forced).
void columnSeparator(const rt::Value& column, int64_t row, bool force);
void sayTitle(const rt::Value& column, int64_t row, int64_t line);
void sayLine(const rt::Value& trline, int64_t offset);
void sayColumnTotal(const rt::Value& column, int64_t row);
void sayGroupTotals(const rt::Value& report, const rt::Value& group, int64_t row);
// A group's header (or footer) text at `row`, at the report's margin in its font, opaque.
void sayGroupLine(const rt::Value& group, int64_t row, bool header);
// Runs a user block of an event unless that event is running already (bit `event`).
rt::Value runGuarded(const rt::Value& report, R block, int event, std::initializer_list<rt::Value> args = {});

// A group's key as text, and whether it changed since the group started.
std::string groupKey(const rt::Value& group);
bool groupChanged(const rt::Value& group);
void groupReset(const rt::Value& group);

// TReport's methods of lines, pages, rules and groups (treport_page.cpp).
void addPageMethods(rt::ClassBuilder& b);

// The messages the engine sends, resolved once.
inline const rt::Selector kSay{"Say"}, kCharSay{"CharSay"}, kLine{"Line"}, kBox{"Box"}, kFillRect{"FillRect"},
    kGetTextWidth{"GetTextWidth"}, kGetTextHeight{"GetTextHeight"}, kStartPage{"StartPage"}, kEndPage{"EndPage"},
    kEnd{"End"}, kVertRes{"nVertRes"}, kHorzRes{"nHorzRes"}, kLogPixelX{"nLogPixelX"}, kLogPixelY{"nLogPixelY"},
    kSetLandscape{"SetLandscape"}, kGetOrientation{"GetOrientation"}, kSayImage{"SayImage"}, kPreview{"Preview"},
    kSetSize{"SetSize"}, kHdc{"hDC"}, kCDocument{"cDocument"}, kSetHeight{"SetHeight"};

// TReport as the library's C++ makes it, instead of the class function by name.
// A new TReport object, as TReport():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);

}  // namespace win::report

namespace win::trcolumn {
// TRColumn as the library's C++ makes it, instead of the class function by name.
// A new TRColumn object, as TRColumn():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
}  // namespace win::trcolumn

namespace win::trgroup {
// TRGroup as the library's C++ makes it, instead of the class function by name.
// A new TRGroup object, as TRGroup():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
}  // namespace win::trgroup

namespace win::trline {
// TRLine as the library's C++ makes it, instead of the class function by name.
// A new TRLine object, as TRLine():New(newArgs...) gives it (aLine, oReport, nPad).
rt::Value make(NewArgs newArgs);
}  // namespace win::trline
