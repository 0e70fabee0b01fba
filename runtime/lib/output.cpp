// The output holder: screen, printer and alternate file, and the positions they reach.
#include "runtime/lib/output.h"

#include <cerrno>

#include "runtime/error.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

std::string upperText(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// Names that mean a printer port rather than a file.
bool isDeviceName(const std::string& name) {
    std::string u = upperText(name);
    if (!u.empty() && u.back() == ':') u.pop_back();
    return u == "PRN" || u == "LPT1" || u == "LPT2" || u == "LPT3" || u == "COM1" || u == "COM2";
}

// Follows the text through a cursor: CR to column 0, LF one row down, FF to the top.
void advance(std::string_view text, int& row, int& col) {
    for (char c : text) {
        if (c == '\r') col = 0;
        else if (c == '\n') ++row;
        else if (c == '\f') row = col = 0;
        else ++col;
    }
}

}  // namespace

// --- OutputFile ---

std::string OutputFile::pathFor(const std::string& name) const {
    size_t slash = name.find_last_of("/\\");
    size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? name + extension_ : name;
}

void OutputFile::openAs(const std::string& name, bool additive) {
    close();
    name_ = name;
    if (name.empty()) return;
    std::string path = pathFor(name);
    for (;;) {
        file_.reset(std::fopen(path.c_str(), additive ? "ab" : "wb"));
        if (file_) return;
        ErrorInfo e;
        e.genCode = eg::Create;
        e.subCode = 2013;
        e.osCode = errno;
        e.description = "Create error";
        e.operation = "SET";
        e.fileName = path;
        e.canRetry = true;
        e.canDefault = true;
        if (!raiseRetryDefault(newError(e))) return;
    }
}

void OutputFile::follow(const std::string& wanted) {
    if (wanted != name_) openAs(wanted, false);
}

void OutputFile::close() { file_.reset(); }

void OutputFile::write(std::string_view text) {
    if (!file_ || text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fflush(file_.get());   // readers of the file see every line as it is written
}

// --- ConsoleOutput ---

void ConsoleOutput::alternateTo(const std::string& name, bool additive) {
    runtime().settings.alternateFile = name;
    alternate.openAs(name, additive);
}

void ConsoleOutput::printerTo(const std::string& name, bool additive) {
    runtime().settings.printerFile = name;
    printer.openAs(isDeviceName(name) ? std::string() : name, additive);
}

bool ConsoleOutput::printerToDevice() const {
    const std::string& file = runtime().settings.printerFile;
    return file.empty() || isDeviceName(file);
}

bool ConsoleOutput::deviceIsPrinter() const { return upperText(runtime().settings.device).rfind("PRINT", 0) == 0; }

void ConsoleOutput::toScreen(std::string_view text) {
    advance(text, row, col);
    if (screenSink) {
        screenSink(text);
        return;
    }
    // Standard output is a text stream: the line end is written as "\n" and the C library
    // gives it the platform's form.
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        plain += text[i];
    }
    std::fwrite(plain.data(), 1, plain.size(), stdout);
    std::fflush(stdout);
}

void ConsoleOutput::toPrinter(std::string_view text) {
    advance(text, prow, pcol);
    printer.follow(printerToDevice() ? std::string() : runtime().settings.printerFile);
    if (printer.isOpen()) printer.write(text);
    else if (printerSink) printerSink(text);
}

void ConsoleOutput::toAlternate(std::string_view text) {
    alternate.follow(runtime().settings.alternateFile);
    alternate.write(text);
}

void ConsoleOutput::out(std::string_view text) {
    const Settings& s = runtime().settings;
    if (s.console) toScreen(text);
    if (s.printer) toPrinter(text);
    if (s.alternate) toAlternate(text);
}

void ConsoleOutput::newLine() { out("\r\n"); }

void ConsoleOutput::devOut(std::string_view text) {
    if (deviceIsPrinter()) toPrinter(text);
    else toScreen(text);
}

void ConsoleOutput::devPos(int newRow, int newCol) {
    if (!deviceIsPrinter()) {
        row = newRow;
        col = newCol;
        return;
    }
    // The printer head only moves forward: a row above the current one starts a new page.
    if (newRow < prow) eject();
    std::string moves;
    for (int r = prow; r < newRow; ++r) moves += "\r\n";
    int fromCol = newRow > prow ? 0 : pcol;
    if (newCol < fromCol) {
        moves += '\r';
        fromCol = 0;
    }
    moves.append(static_cast<size_t>(newCol > fromCol ? newCol - fromCol : 0), ' ');
    toPrinter(moves);
}

void ConsoleOutput::eject() {
    toPrinter("\f");
    prow = pcol = 0;
}

}  // namespace rt
