// What the reports lend the layers under them (the shell and the payroll, which do not include
// them): the script runner and the chat between terminals, attached when the reports register
// their functions, and the browse printer, attached by its window side. With nothing attached
// (a program or a test without the reports) a script runs nothing, the chat does not open and a
// browse is not printed; the callers that must say so ask whether the piece is there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "runtime/value.h"

namespace app {

// IMPRBRW's choices: the title (empty: the browse window's), preview or printer, and the font
// (a font object, or a face with its size in points, 0 for the house size).
struct BrowsePrint {
    std::string title;
    bool preview = true;
    rt::Value font;
    int64_t points = 0;
};

// A browse print titled `title`, the font given or the house font.
inline BrowsePrint browsePrintTitled(std::string title, rt::Value font = rt::Value(), int64_t points = 0) {
    BrowsePrint how;
    how.title = std::move(title);
    how.font = std::move(font);
    how.points = points;
    return how;
}

struct ReportHooks {
    // EJECUTAR(name): the script from PRUEBA or the format library; a missing one runs nothing.
    std::function<void(const std::string& name)> runScript;
    // INIC_CHAT(): the chat window.
    std::function<void()> openChat;
    // IMPRBRW(browse, ...): the browse's rows printed; false when nothing was printed.
    std::function<bool(const rt::Value& browse, const BrowsePrint& how)> printBrowse;
};

// The pieces attached (kept in appState()); a piece is attached by setting its member.
ReportHooks& reportHooks();

// The script `name` run through the attached runner; false (nothing run) when none is attached.
bool runScript(const std::string& name);

}  // namespace app
