// The READ machinery on the character screen: READMODAL over a list of get objects, READKILL,
// RANGECHECK, the light-bar menu (__ATPROMPT, __MENUTO) and the line prompts __ACCEPT and
// __INPUT.
//
// Keys come from the keyboard (keyboard.h): the typed-ahead queue, then its input source. A
// wait that ends without a key (natively, no input source and an empty queue) counts as Esc,
// so nothing waits for a key that can never come. The key that ended a READ stays LASTKEY.
//
// READMODAL, get by get: WHEN (the pre-block, given the get) false skips the get in the
// direction of travel; the get takes the focus (enhanced colour) and reads keys until one
// leaves it: Up, Down, Enter (also typing past the end unless SET CONFIRM), PgUp, PgDn or
// Ctrl-W (the READ ends), Esc (the edit is undone and the READ ends). Leaving by any key but
// Esc assigns a changed buffer and asks VALID (the post-block, given the get): false keeps the
// get. Up on the first get stays and Down on the last stays, unless SET EXIT; Enter on the
// last ends the READ. READMODAL answers whether any variable was changed.
#include <algorithm>
#include <cctype>
#include <string>

#include "runtime/classes.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/gets.h"
#include "runtime/lib/ioargs.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "runtime/lib/textscreen.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// Key codes of the character screen.
enum Key : int {
    kHome = 1, kCtrlC = 3, kRight = 4, kUp = 5, kEnd = 6, kDel = 7, kBackSpace = 8, kEnter = 13,
    kPgUp = 18, kLeft = 19, kCtrlU = 21, kIns = 22, kCtrlW = 23, kDown = 24, kEsc = 27,
};
constexpr int kPgDn = kCtrlC;

enum class Leave { Stay, Up, Down, Enter, Write, Escape };

// The next key, waiting for it; none (nothing can come) is Esc, and Esc becomes LASTKEY.
int nextKey() {
    Keyboard& keys = keyboard();
    int key = keys.read(true, 0);
    if (key == 0) {
        keys.setLastKey(kEsc);
        return kEsc;
    }
    return key;
}

bool asks(const Value& get, std::string_view blockName) {
    Value block = send(get, blockName);
    return !block.isBlock() || runtime().evalBlock(block, {get}).asLogical();
}

Leave leaveKey(int key) {
    switch (key) {
        case kUp: return Leave::Up;
        case kDown: return Leave::Down;
        case kEnter: return Leave::Enter;
        case kPgUp:
        case kPgDn:
        case kCtrlW: return Leave::Write;
        case kEsc: return Leave::Escape;
        default: return Leave::Stay;
    }
}

const char* editMethod(int key) {
    switch (key) {
        case kLeft: return "LEFT";
        case kRight: return "RIGHT";
        case kHome: return "HOME";
        case kEnd: return "END";
        case kBackSpace: return "BACKSPACE";
        case kDel: return "DELETE";
        case kCtrlU: return "UNDO";
        default: return nullptr;
    }
}

// Reads keys into the focused get until one leaves it.
Leave readGet(const Value& get) {
    Settings& s = runtime().settings;
    for (;;) {
        if (textScreen().readKilled) return Leave::Escape;
        const int key = nextKey();
        if (keyboard().runSetKey(key, 1)) continue;
        if (Leave leave = leaveKey(key); leave != Leave::Stay) return leave;
        if (key == kIns) {
            s.insert = !s.insert;
        } else if (const char* method = editMethod(key)) {
            send(get, method);
        } else if (key >= 32 && key <= 255) {
            send(get, s.insert ? "INSERT" : "OVERSTRIKE", {Value::string(std::string(1, static_cast<char>(key)))});
            if (send(get, "TYPEOUT").asLogical() && !s.confirm) return Leave::Enter;
        }
        send(get, "DISPLAY");
    }
}

// One get edited until it is left with its VALID satisfied, or by Esc.
Leave editGet(const Value& get, bool& updated) {
    send(get, "SETFOCUS");
    for (;;) {
        Leave leave = readGet(get);
        if (leave == Leave::Escape) {
            send(get, "UNDO");
            send(get, "KILLFOCUS");
            return leave;
        }
        if (send(get, "CHANGED").asLogical()) {
            send(get, "ASSIGN");
            updated = true;
        }
        if (!send(get, "BADDATE").asLogical() && asks(get, "POSTBLOCK")) {
            send(get, "KILLFOCUS");
            return leave;
        }
        send(get, "DISPLAY");   // refused: the get keeps the focus and its text
    }
}

Value fnReadModal(Frame& f) {
    if (!ioargs::optNumber(f, 2)) return ioargs::argumentError(f);
    return Value::logical(lib::readModal(f.arg(1), f.arg(2).isNumber() ? f.arg(2).asInt64() : 1));
}

// READKILL([lKill]): whether the READ running is to end; .T. ends it.
Value fnReadKill(Frame& f) {
    bool was = textScreen().readKilled;
    if (f.arg(1).isLogical()) textScreen().readKilled = f.arg(1).asLogical();
    return Value::logical(was);
}

// RANGECHECK(get, , low, high): a VALID for RANGE: an unchanged get passes; otherwise the
// value must lie between the bounds, else "Rango: low - high" shows on the top line.
Value fnRangeCheck(Frame& f) {
    const Value get = f.arg(1).deref();
    if (get.obj() && !send(get, "CHANGED").asLogical()) return Value::logical(true);
    const Value v = get.obj() ? send(get, "VARGET") : get;
    const Value& low = f.arg(3);
    const Value& high = f.arg(4);
    if (opGreaterEqual(v, low).asLogical() && opLessEqual(v, high).asLogical()) return Value::logical(true);
    std::string message = "Rango: " + lib::trimmed(valueText(low)) + " - " + lib::trimmed(valueText(high));
    message = codepage::ansiToOem(message);
    const int col = std::max(0, TextScreen::kCols - static_cast<int>(message.size()));
    textScreen().write(0, col, message, currentColor(0));
    return Value::logical(false);
}

// __ATPROMPT(row, col, prompt, message): the prompt shown and kept for MENU TO.
Value fnAtPrompt(Frame& f) {
    if (!f.arg(1).isNumber() || !f.arg(2).isNumber()) return ioargs::argumentError(f);
    const int row = static_cast<int>(f.arg(1).asInt64()), col = static_cast<int>(f.arg(2).asInt64());
    const std::string prompt = valueText(f.arg(3));
    textScreen().write(row, col, codepage::ansiToOem(prompt), currentColor(0));
    textScreen().prompts.push_back({row, col, prompt, f.arg(4)});
    return Value::logical(false);
}

void drawPrompt(const TextScreen::Prompt& p, bool current) {
    textScreen().write(p.row, p.col, codepage::ansiToOem(p.text), currentColor(current ? 1 : 0));
    if (!current) return;
    consoleOutput().row = p.row;
    consoleOutput().col = p.col;
    if (p.message.isString() && runtime().settings.message > 0) {
        const int row = runtime().settings.message;
        textScreen().fill(row, 0, row, TextScreen::kCols - 1, currentColor(0));
        textScreen().write(row, 0, codepage::ansiToOem(p.message.str()), currentColor(0));
    }
}

// The prompt whose first letter is the key's, -1 when none.
int promptByLetter(const std::vector<TextScreen::Prompt>& prompts, int key) {
    if (key <= 32 || key > 255) return -1;
    const int wanted = std::toupper(key);
    for (size_t i = 0; i < prompts.size(); ++i) {
        std::string t = lib::trimmed(prompts[i].text);
        if (!t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == wanted) return static_cast<int>(i);
    }
    return -1;
}

// __MENUTO(block, name): a light bar over the pending prompts; the choice (0 on Esc) is
// assigned through the block and returned; the prompts are used up.
Value fnMenuTo(Frame& f) {
    std::vector<TextScreen::Prompt> prompts = std::move(textScreen().prompts);
    textScreen().prompts.clear();
    const Value block = f.arg(1);
    if (prompts.empty()) return Value::integer(0);
    const int n = static_cast<int>(prompts.size());
    const Value start = block.isBlock() ? runtime().evalBlock(block) : Value();
    int current = start.isNumber() ? std::clamp(static_cast<int>(start.asInt64()), 1, n) - 1 : 0;
    const bool wrap = runtime().settings.wrap;
    int choice = -1;
    while (choice < 0) {
        for (int i = 0; i < n; ++i) drawPrompt(prompts[static_cast<size_t>(i)], i == current);
        const int key = nextKey();
        if (keyboard().runSetKey(key, 1)) continue;
        if (key == kUp || key == kLeft) current = current > 0 ? current - 1 : (wrap ? n - 1 : 0);
        else if (key == kDown || key == kRight) current = current < n - 1 ? current + 1 : (wrap ? 0 : n - 1);
        else if (key == kHome) current = 0;
        else if (key == kEnd) current = n - 1;
        else if (key == kEnter || key == kPgUp || key == kPgDn) choice = current + 1;
        else if (key == kEsc) choice = 0;
        else if (int i = promptByLetter(prompts, key); i >= 0) current = i, choice = i + 1;
    }
    for (int i = 0; i < n; ++i) drawPrompt(prompts[static_cast<size_t>(i)], false);
    if (block.isBlock()) runtime().evalBlock(block, {Value::integer(choice)});
    return Value::integer(choice);
}

// The line prompt: the prompt on a new line, keys echoed until Enter (BackSpace takes one
// back); Esc or no key ends it with what was typed.
std::string acceptLine(const Frame& f) {
    ConsoleOutput& out = consoleOutput();
    out.newLine();
    if (f.has(1)) out.out(valueText(f.arg(1)));
    std::string typed;
    for (;;) {
        Keyboard& keys = keyboard();
        const int key = keys.read(true, 0);
        if (key == 0 || key == kEnter || key == kEsc) break;
        if (key == kBackSpace) {
            if (!typed.empty()) typed.pop_back();
        } else if (key >= 32 && key <= 255) {
            typed += static_cast<char>(key);
            out.out(typed.substr(typed.size() - 1));
        }
    }
    return typed;
}

Value fnAccept(Frame& f) { return Value::string(acceptLine(f)); }

// __INPUT(prompt): the typed line as an expression, nil when nothing was typed.
Value fnInput(Frame& f) {
    const std::string typed = lib::trimmed(acceptLine(f));
    return typed.empty() ? Value() : evalText(typed);
}

}  // namespace

bool lib::readModal(const Value& gets, int64_t first) {
    ArrayData* list = gets.deref().arr();
    if (!list || list->size() == 0) return false;
    textScreen().readKilled = false;
    for (const Value& g : list->items) send(g.deref(), "DISPLAY");

    const Settings& s = runtime().settings;
    auto count = [&] { return static_cast<int64_t>(list->size()); };
    int64_t pos = std::clamp<int64_t>(first, 1, count());
    int64_t step = 1, skipped = 0;
    bool updated = false;
    while (pos >= 1 && pos <= count() && !textScreen().readKilled) {
        Value get = list->items[static_cast<size_t>(pos - 1)].deref();
        if (!asks(get, "PREBLOCK")) {
            if (++skipped > count()) break;   // no get may be entered
            pos += step;
            if (pos < 1) pos = 1, step = 1;
            continue;
        }
        skipped = 0;
        Leave leave = editGet(get, updated);
        if (leave == Leave::Escape || leave == Leave::Write) break;
        step = leave == Leave::Up ? -1 : 1;
        const bool atEdge = step < 0 ? pos == 1 : pos == count();
        if (atEdge && !s.readExit && leave != Leave::Enter) continue;   // bumped: stays
        pos += step;
    }
    return updated;
}

void registerReadFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"READMODAL", fnReadModal}, {"READKILL", fnReadKill}, {"RANGECHECK", fnRangeCheck},
        {"__ATPROMPT", fnAtPrompt}, {"__MENUTO", fnMenuTo},     {"__ACCEPT", fnAccept},
        {"__INPUT", fnInput},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
