// The file commands' functions: __COPYFILE (COPY FILE ... TO ...) and __TYPEFILE (TYPE ...).
//
// A file that cannot be read or written raises an open or create error that allows retry and
// default; the default does nothing. The copy replaces the target whole (fileio.h), so a
// failure leaves the target as it was.
#include <string>

#include "runtime/error.h"
#include "runtime/lib/fileargs.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/files.h"
#include "runtime/lib/output.h"
#include "runtime/lib/paths.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr char kDosEofMark = '\x1A';

// Raises the file error; true when the caller should try again.
bool fileFailed(std::string_view operation, bool creating, int osCode, const std::string& fileName) {
    ErrorInfo e;
    e.genCode = creating ? eg::Create : eg::Open;
    e.subCode = creating ? 2013 : 2012;
    e.osCode = osCode;
    e.description = creating ? "Create error" : "Open error";
    e.operation = std::string(operation);
    e.fileName = fileName;
    e.canRetry = true;
    e.canDefault = true;
    return raiseRetryDefault(newError(e));
}

// The whole file, or false once the error's default was taken.
bool readWholeFile(std::string_view operation, const std::string& name, std::string& out) {
    for (;;) {
        int rc = fileio::readWhole(paths::resolve(name), out);
        if (rc == fileio::err::None) return true;
        if (!fileFailed(operation, false, rc, name)) return false;
    }
}

// __COPYFILE(cSource, cTarget)
Value fnCopyFile(Frame& f) {
    std::string from, to;
    if (!libfiles::textArg(f, 1, from) || !libfiles::textArg(f, 2, to)) return libfiles::argumentError(f);
    lib::copyFile(from, to);
    return Value();
}

// Turns SET PRINTER on for a scope when asked, and puts it back.
class PrinterOnFor {
public:
    explicit PrinterOnFor(bool on) : saved_(runtime().settings.printer) {
        if (on) runtime().settings.printer = true;
    }
    ~PrinterOnFor() { runtime().settings.printer = saved_; }
    PrinterOnFor(const PrinterOnFor&) = delete;
    PrinterOnFor& operator=(const PrinterOnFor&) = delete;
private:
    bool saved_;
};

// __TYPEFILE(cFile, [lPrinter]): a new line, then the file's text (without its end-of-file
// mark) where ? writes, and to the printer too when lPrinter is .T.
Value fnTypeFile(Frame& f) {
    std::string name, contents;
    if (!libfiles::textArg(f, 1, name) || !(f.arg(2).isNil() || f.arg(2).isLogical()))
        return libfiles::argumentError(f);
    if (!readWholeFile(f.name, name, contents)) return Value();
    size_t eof = contents.find(kDosEofMark);
    if (eof != std::string::npos) contents.resize(eof);
    PrinterOnFor printer(f.arg(2).asLogical());
    consoleOutput().newLine();
    consoleOutput().out(contents);
    return Value();
}

}  // namespace

void lib::copyFile(std::string_view fromText, std::string_view toText) {
    constexpr std::string_view kOperation = "__COPYFILE";
    const std::string from(fromText), to(toText);
    std::string contents;
    if (!readWholeFile(kOperation, from, contents)) return;
    for (;;) {
        int rc = fileio::replaceFile(paths::resolve(to), contents);
        if (rc == fileio::err::None || !fileFailed(kOperation, true, rc, to)) return;
    }
}

void registerFileCommandFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"__COPYFILE", fnCopyFile}, {"__TYPEFILE", fnTypeFile}};
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
