// The spreadsheet application, its collection of books, a book and a book's sheets
// (sheetobjects.h).
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "runtime/lib/codepage.h"
#include "runtime/lib/paths.h"
#include "source/data/sheetobjects.h"
#include "source/data/workbook_files.h"
#include "source/data/workbook_text.h"

namespace office::sheet {

namespace {

// Spanish user interfaces name new books and sheets in Spanish; any other, in English.
bool spanishUi(int language) { return (language & 0x3FF) == 0x0A; }
// Completed with a number by Books.Add. The language test looks at the low ten bits, so 1034 and
// 2058 both give "Libro", while 1033 gives "Book".
std::string bookWord(int language) { return spanishUi(language) ? "Libro" : "Book"; }
std::string sheetWord(int language) { return spanishUi(language) ? "Hoja" : "Sheet"; }

// Cuts after the last separator of either kind, since paths may use both: "C:\datos/a.xlsx" gives
// "a.xlsx". A path without one is returned whole, and one ending in a separator gives an empty
// name.
std::string baseName(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Looks for the dot in the base name only, so a folder such as "v1.2\libro" doesn't lend its dot
// to a file without an extension, which gives an empty text.
std::string lowerExtension(const std::string& path) {
    const std::string name = baseName(path);
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The user the system says is signed in (its name in the code page, made UTF-8); the
// application's UserName starts as that.
std::string systemUserName() {
    // Windows sets the first variable and Unix-like systems the second. One that is set but empty
    // is passed over like one that is not set.
    for (const char* variable : {"USERNAME", "USER"})
        if (const char* name = std::getenv(variable); name && *name) return rt::codepage::ansiToUtf8(name);
    return "Usuario";
}

// A file name in the form the run-time's paths take (code page 1252).
std::string filePath(const AutoValue& v) { return ansiOf(v.asText()); }

// The error_code overload answers false instead of throwing when the path can't be examined. A
// folder is not a regular file, so it counts as not found.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(rt::paths::resolve(path)), ec);
}

// Drops any fraction: 2.9 becomes 2. Callers check the range themselves, as nothing here rules out
// zero or a negative number.
int indexArg(const AutoValue& v) { return static_cast<int>(v.asNumber()); }

// Only the n-th argument is tested for having been given; earlier ones may have been left out as
// long as their places are there.
CallResult needArgs(const std::vector<AutoValue>& args, size_t n) {
    return args.size() >= n && args[n - 1].given() ? CallResult::ok() : CallResult::fail("Falta un argumento");
}

// Writes `book` to `path` in the format its number (or else the name's extension) says.
CallResult writeBook(Workbook& book, const std::string& path, int format) {
    const std::string ext = lowerExtension(path);
    // Zero means the caller named no format. "informe.PDF" then becomes 57 because the extension
    // is already in lower case, and an unknown or absent extension falls to 51, the .xlsx
    // workbook.
    if (format == 0) format = ext == "xls" ? 56 : ext == "htm" || ext == "html" ? 44 : ext == "pdf" ? 57 : 51;
    std::string error;
    bool ok;
    switch (format) {
        case 56:
        case -4143: ok = saveXls(book, path, error); break;
        case 44: ok = saveHtml(book, path, error); break;
        case 57: ok = savePdf(book, path, error); break;
        default: ok = saveXlsx(book, path, error); break;
    }
    // Nothing in the book has changed yet, so after a failed save it keeps its former path, name,
    // format and saved mark.
    if (!ok) return CallResult::fail(error);
    // A PDF is a copy for reading, not the book's new home. Were its path taken over, the next
    // Save would write to the PDF file.
    if (format != 57) {
        book.path = path;
        book.name = baseName(path);
        book.fileFormat = format;
        book.saved = true;
    }
    return CallResult::ok();
}

// What a file is opened as: the messages name it so.
enum class FileRole { Book, Template };

// Reads the workbook file named by `name` into `content`; fails saying why, in Spanish.
CallResult loadBook(const AutoValue& name, FileRole role, Workbook& content) {
    // The converted name is for the file system; the messages show the text as the caller gave it.
    const std::string file = filePath(name);
    const bool asTemplate = role == FileRole::Template;
    if (!fileExists(file)) return CallResult::fail((asTemplate ? "No se encuentra la plantilla " : "No se encuentra el archivo ") + name.text);
    std::string detail;
    // The reader fills the caller's separate workbook and not an open one. Books calls newBook
    // only after this succeeds, so a file that can't be read leaves no half-made book in the list
    // and the active book stays as it was.
    const ReadResult result = readXlsx(file, content, detail);
    std::string why;
    switch (result) {
        case ReadResult::Read: return CallResult::ok();
        case ReadResult::Foreign: why = "no es un libro .xlsx"; break;
        case ReadResult::OldFormat: why = "es un libro 97-2003 (.xls), y sólo se leen libros .xlsx"; break;
        case ReadResult::Damaged: why = "el libro está dañado o incompleto (" + detail + ")"; break;
        case ReadResult::TooLarge: why = "el libro es demasiado grande (" + detail + ")"; break;
        case ReadResult::Unreadable: why = "no se puede leer: " + detail; break;
    }
    return CallResult::fail((asTemplate ? "No se puede usar la plantilla " : "No se puede abrir el archivo ") + name.text + ": " + why);
}

// A new book takes what was read, keeping its own name.
void holdContent(Workbook& book, Workbook&& content) {
    // The name must be set before the move, because the assignment replaces the whole workbook,
    // name included. The Workbook object itself stays the same, so the pointers already held in
    // the application's list remain good.
    content.name = book.name;
    book = std::move(content);
}

// Holds the book by shared pointer, so this collection goes on working on it even after the book
// has been closed and has left the application's list.
class Sheets final : public AutoObject {
public:
    Sheets(std::shared_ptr<Session> s, AppPtr app, std::shared_ptr<Workbook> book)
        : AutoObject(std::move(s)), app_(std::move(app)), book_(std::move(book)) {}
    std::string path() const override { return book_->name + ".Sheets"; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        Workbook& b = *book_;
        if (m == "COUNT") return CallResult::ok(AutoValue::ofNumber(static_cast<double>(b.sheets.size())));
        if (m == "ITEM" || m.empty()) {
            if (args.empty()) return CallResult::fail("Falta la hoja");
            Sheet* s = nullptr;
            // A text is looked up as a sheet name and anything else is taken as a number from 1.
            // The range is checked before indexing, so 0 or a number past the last sheet ends in
            // the "No existe" message.
            if (args[0].kind == AutoValue::Kind::Text) s = b.sheetNamed(args[0].text);
            else if (const int n = indexArg(args[0]); n >= 1 && n <= static_cast<int>(b.sheets.size())) s = b.sheets[n - 1].get();
            if (!s) return CallResult::fail("No existe la hoja " + logText(args[0]));
            return CallResult::ok(AutoValue::ofObject(makeSheet(session(), app_, book_, s)));
        }
        if (m == "ADD") {
            // A new sheet before the active one, named after the first free number; it becomes active.
            int n = static_cast<int>(b.sheets.size()) + 1;
            const std::string word = sheetWord(session()->uiLanguage);
            while (b.sheetNamed(word + std::to_string(n))) ++n;
            // With three sheets the search starts at 4, and if "Sheet4" is taken it goes on to
            // "Sheet5". The loop above has to finish first, so that the name is free when the
            // sheet is inserted.
            Sheet& s = b.addSheet(word + std::to_string(n), b.activeSheet);
            // The new sheet's index is found by its address, which holds wherever addSheet placed
            // it. The active index must follow, since the insertion may have shifted the sheets
            // after it.
            b.activeSheet = static_cast<int>(std::find_if(b.sheets.begin(), b.sheets.end(), [&](auto& p) { return p.get() == &s; }) -
                                             b.sheets.begin());
            return CallResult::ok(AutoValue::ofObject(makeSheet(session(), app_, book_, &s)));
        }
        return CallResult::unknown();
    }

private:
    AppPtr app_;
    std::shared_ptr<Workbook> book_;
};

// A thin wrapper: the data is in the shared Workbook, and the application's state is used for
// activating, closing and making child objects. Several wrappers may stand for one book, so Close
// and Activate compare Workbook pointers and not wrappers.
class Book final : public AutoObject {
public:
    Book(std::shared_ptr<Session> s, AppPtr app, std::shared_ptr<Workbook> book)
        : AutoObject(std::move(s)), app_(std::move(app)), book_(std::move(book)) {}
    std::string path() const override { return book_->name; }

protected:
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        Workbook& b = *book_;
        if (m == "NAME") return CallResult::ok(AutoValue::ofText(b.name));
        if (m == "FULLNAME") return CallResult::ok(AutoValue::ofText(b.path.empty() ? b.name : b.path));
        if (m == "FILEFORMAT") return CallResult::ok(AutoValue::ofNumber(b.fileFormat));
        if (m == "READONLY") return CallResult::ok(AutoValue::ofLogical(b.readOnly));
        if (m == "SAVED") return CallResult::ok(AutoValue::ofLogical(b.saved));
        if (m == "SHEETS" || m == "WORKSHEETS") {
            auto sheets = std::make_shared<Sheets>(session(), app_, book_);
            // Sheets("Hoja1") comes as one call with arguments. It is passed on through respond,
            // which writes no log line, because the call on the book was already logged.
            if (!args.empty()) return sheets->respond("Item", CallKind::Get, args);
            return CallResult::ok(AutoValue::ofObject(sheets));
        }
        if (m == "ACTIVESHEET") {
            // A book without sheets answers an empty value and not an error; the test also keeps
            // the index from being used on an empty list.
            Sheet* s = b.sheets.empty() ? nullptr : b.sheets[static_cast<size_t>(b.activeSheet)].get();
            return CallResult::ok(s ? AutoValue::ofObject(makeSheet(session(), app_, book_, s)) : AutoValue::empty());
        }
        if (m == "ACTIVATE") {
            activate();
            return CallResult::ok();
        }
        if (m == "SAVE") {
            if (b.readOnly) return CallResult::fail("El libro es de sólo lectura: " + b.name);
            // A book with no path yet goes to its name plus ".xlsx" in format 51, for instance
            // "Libro1.xlsx". writeBook then records that path, so later saves go to the same file
            // in the book's own format.
            return writeBook(b, b.path.empty() ? ansiOf(b.name) + ".xlsx" : b.path, b.path.empty() ? 51 : b.fileFormat);
        }
        if (m == "SAVEAS") {
            if (CallResult r = needArgs(args, 1); r.status != CallResult::Status::Ok) return r;
            // A left-out format is passed as 0, which makes writeBook choose by the file
            // extension.
            return writeBook(b, filePath(args[0]), args.size() > 1 && args[1].given() ? indexArg(args[1]) : 0);
        }
        if (m == "EXPORTASFIXEDFORMAT") {
            if (CallResult r = needArgs(args, 2); r.status != CallResult::Status::Ok) return r;
            // The file name is the second argument. The first, the type, is not looked at: the
            // result is a PDF.
            return writeBook(b, filePath(args[1]), 57);
        }
        if (m == "CLOSE") {
            auto& books = app_->books;
            auto it = std::find(books.begin(), books.end(), book_);
            // Closing a book that is no longer in the list does nothing. Otherwise the last book
            // remaining becomes the active one, whichever was active before, and -1 stands for
            // none. The arguments are not read and nothing is written to disk.
            if (it != books.end()) {
                books.erase(it);
                app_->activeBook = books.empty() ? -1 : static_cast<int>(books.size()) - 1;
            }
            return CallResult::ok();
        }
        if (m == "PROTECT") {
            // Only the second argument decides, and leaving it out protects the structure. The
            // first one is neither checked nor kept.
            b.protectedStructure = args.size() < 2 || !args[1].given() || args[1].asBool();
            return CallResult::ok();
        }
        if (m == "UNPROTECT") {
            b.protectedStructure = false;
            return CallResult::ok();
        }
        // These succeed without doing anything, so a program that calls them carries on; the log
        // still has the call.
        if (m == "SENDMAIL" || m == "SENDFORREVIEW" || m == "WEBPAGEPREVIEW" || m == "PRINTOUT") return CallResult::ok();
        if (m == "CHARTS" || m == "PIVOTCACHES") return CallResult::ok(AutoValue::ofObject(makeGeneric(session(), b.name + "." + m)));
        (void)kind;
        return CallResult::unknown();
    }

private:
    // Leaves the active book alone when this one has already been closed.
    void activate() {
        auto it = std::find(app_->books.begin(), app_->books.end(), book_);
        if (it != app_->books.end()) app_->activeBook = static_cast<int>(it - app_->books.begin());
    }
    AppPtr app_;
    std::shared_ptr<Workbook> book_;
};

// Works straight on the application's list, so each Books object sees the same books, in the order
// they were added or opened.
class Books final : public AutoObject {
public:
    Books(std::shared_ptr<Session> s, AppPtr app) : AutoObject(std::move(s)), app_(std::move(app)) {}
    std::string path() const override { return "Excel.Workbooks"; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>& args) override {
        auto& books = app_->books;
        if (m == "COUNT") return CallResult::ok(AutoValue::ofNumber(static_cast<double>(books.size())));
        if (m == "ITEM" || m.empty()) {
            if (args.empty()) return CallResult::fail("Falta el libro");
            // A text must equal the book's name, and anything else is compared as a position from
            // 1: Workbooks(2) matches when i is 1. An index out of range matches nothing and falls
            // through to the error.
            for (size_t i = 0; i < books.size(); ++i)
                if ((args[0].kind == AutoValue::Kind::Text && books[i]->name == args[0].text) ||
                    (args[0].kind != AutoValue::Kind::Text && indexArg(args[0]) == static_cast<int>(i) + 1))
                    return CallResult::ok(AutoValue::ofObject(makeBook(session(), app_, books[i])));
            return CallResult::fail("No existe el libro " + logText(args[0]));
        }
        if (m == "ADD") {
            if (args.empty() || args[0].kind != AutoValue::Kind::Text) {
                // The counter is raised before use, so the first book is number 1. Closing a book
                // doesn't lower it, so numbers are not given out again.
                auto book = app_->newBook(bookWord(session()->uiLanguage) + std::to_string(++app_->bookCounter));
                for (int i = 1; i <= 3; ++i) book->addSheet(sheetWord(session()->uiLanguage) + std::to_string(i));
                return CallResult::ok(AutoValue::ofObject(makeBook(session(), app_, book)));
            }
            // A template: a new book holding its content, named after it and not saved yet.
            Workbook content("");
            if (CallResult r = loadBook(args[0], FileRole::Template, content); r.status != CallResult::Status::Ok) return r;
            const std::string base = baseName(args[0].text);
            // Drops the last extension and adds "1": "Factura.xltx" becomes "Factura1". A name
            // without a dot is kept whole, as substr then gets npos as its length.
            auto book = app_->newBook(base.substr(0, base.rfind('.')) + "1");
            holdContent(*book, std::move(content));
            return CallResult::ok(AutoValue::ofObject(makeBook(session(), app_, book)));
        }
        if (m == "OPEN") {
            if (CallResult r = needArgs(args, 1); r.status != CallResult::Status::Ok) return r;
            const std::string file = filePath(args[0]);
            Workbook content("");
            if (CallResult r = loadBook(args[0], FileRole::Book, content); r.status != CallResult::Status::Ok) return r;
            auto book = app_->newBook(baseName(args[0].text));
            holdContent(*book, std::move(content));
            // The path, format and read-only mark must be set after holdContent, which overwrites
            // everything but the name. The format is 51 because loadBook accepts .xlsx files only.
            book->path = file;
            book->fileFormat = 51;
            std::error_code ec;
            const auto perms = std::filesystem::status(std::filesystem::path(rt::paths::resolve(file)), ec).permissions();
            // Without the owner's write permission the book is marked read-only, and Save then
            // refuses it. SaveAs doesn't look at the mark.
            book->readOnly = (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
            return CallResult::ok(AutoValue::ofObject(makeBook(session(), app_, book)));
        }
        if (m == "CLOSE") {
            books.clear();
            // Resets the index together with the list, so that it doesn't point at a book that is
            // gone.
            app_->activeBook = -1;
            return CallResult::ok();
        }
        return CallResult::unknown();
    }

private:
    AppPtr app_;
};

// The window of the active book: frozen panes and its state.
class Window final : public AutoObject {
public:
    Window(std::shared_ptr<Session> s, AppPtr app) : AutoObject(std::move(s)), app_(std::move(app)) {}
    std::string path() const override { return "Excel.ActiveWindow"; }

protected:
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        // Looked up on each call and not kept, so a Window object held by the caller follows
        // whichever book and sheet are active now.
        Sheet* s = app_->sheet();
        if (!s) return CallResult::fail("No hay una hoja activa");
        // A put brings its new value as the last argument, after any indexes.
        const AutoValue v = args.empty() ? AutoValue::empty() : args.back();
        if (m == "FREEZEPANES") {
            // The stored row and column are the first that scroll. A value of 1 would leave
            // nothing above or to the left, so only values over 1 count as frozen.
            if (kind != CallKind::Put) return CallResult::ok(AutoValue::ofLogical(s->freezeRow > 1 || s->freezeCol > 1));
            const auto [row, col] = app_->active(s);
            // With the active cell at C3, row 3 and column 3 are stored, which keeps rows 1 and 2
            // and columns A and B in place. Turning it off stores 0 for both.
            s->freezeRow = v.asBool() ? row : 0;
            s->freezeCol = v.asBool() ? col : 0;
            return CallResult::ok();
        }
        if (m == "SPLITROW" && kind == CallKind::Put) {
            // The caller gives how many rows stay fixed, while the sheet keeps the first one that
            // scrolls: 2 becomes 3. SplitColumn does the same for columns.
            s->freezeRow = static_cast<int>(v.asNumber()) + 1;
            return CallResult::ok();
        }
        if (m == "SPLITCOLUMN" && kind == CallKind::Put) {
            s->freezeCol = static_cast<int>(v.asNumber()) + 1;
            return CallResult::ok();
        }
        if (m == "WINDOWSTATE") {
            // Kept in the application and not per window, so this and the application's own
            // WindowState read and set one value.
            if (kind == CallKind::Put) app_->windowState = static_cast<int>(v.asNumber());
            return CallResult::ok(AutoValue::ofNumber(app_->windowState));
        }
        return CallResult::unknown();
    }

private:
    AppPtr app_;
};

class LanguageSettings final : public AutoObject {
public:
    using AutoObject::AutoObject;
    std::string path() const override { return "Excel.LanguageSettings"; }

protected:
    CallResult handle(const std::string& m, CallKind, std::vector<AutoValue>&) override {
        // Whichever kind of language the argument asks for, the answer is the session's UI
        // language, the same one that names new books and sheets.
        if (m == "LANGUAGEID") return CallResult::ok(AutoValue::ofNumber(session()->uiLanguage));
        return CallResult::unknown();
    }
};

// The root of the object tree. It creates the one Application that the objects made from here
// share, so a change made through one of them is seen by the others. The order of the tests in
// handle matters: members that work without a book come first, then the check for an active sheet,
// then those that need it.
class App final : public AutoObject {
public:
    App(std::shared_ptr<Session> s) : AutoObject(std::move(s)), app_(std::make_shared<Application>()) {
        app_->userName = systemUserName();
    }
    std::string path() const override { return "Excel"; }

protected:
    CallResult handle(const std::string& m, CallKind kind, std::vector<AutoValue>& args) override {
        Application& a = *app_;
        // After Quit each further member fails, including a second Quit, so onQuit is called at
        // most once.
        if (a.quit) return CallResult::fail("La aplicación ya terminó");
        const AutoValue v = args.empty() ? AutoValue::empty() : args.back();
        // A put stores the value first, so the answer is the flag's new state; any other kind of
        // call only reads it.
        auto flagMember = [&](bool& flag) {
            if (kind == CallKind::Put) flag = v.asBool();
            return CallResult::ok(AutoValue::ofLogical(flag));
        };
        if (m == "VISIBLE") {
            const CallResult r = flagMember(a.visible);
            // Shown to the user: each book is also kept as a file the user could open.
            if (kind == CallKind::Put && a.visible) keepShownBooks();
            return r;
        }
        if (m == "SCREENUPDATING") return flagMember(a.screenUpdating);
        if (m == "USERNAME") {
            if (kind == CallKind::Put) a.userName = v.asText();
            return CallResult::ok(AutoValue::ofText(a.userName));
        }
        if (m == "DISPLAYALERTS") return flagMember(a.displayAlerts);
        if (m == "WINDOWSTATE") {
            if (kind == CallKind::Put) a.windowState = static_cast<int>(v.asNumber());
            return CallResult::ok(AutoValue::ofNumber(a.windowState));
        }
        if (m == "QUIT") {
            // Set before the callback, so a call that arrives while onQuit runs is already
            // refused. Open books are not saved here.
            a.quit = true;
            if (session()->onQuit) session()->onQuit();
            return CallResult::ok();
        }
        if (m == "WORKBOOKS") {
            auto books = std::make_shared<Books>(session(), app_);
            // As with a book's sheets, Workbooks(1) is answered through respond to avoid a second
            // log line.
            if (!args.empty()) return books->respond("Item", CallKind::Get, args);
            return CallResult::ok(AutoValue::ofObject(books));
        }
        if (m == "ACTIVEWORKBOOK") return CallResult::ok(a.book() ? AutoValue::ofObject(makeBook(session(), app_, a.bookShared())) : AutoValue::empty());
        if (m == "LANGUAGESETTINGS") return CallResult::ok(AutoValue::ofObject(std::make_shared<LanguageSettings>(session())));
        if (m == "MAILSYSTEM") return CallResult::ok(AutoValue::ofNumber(1));
        // An inch has 72 points, so 2 inches give 144. The line below divides by 2.54 for
        // centimetres, so 2.54 cm give 72. Without an argument both fall through to the later
        // tests.
        if (m == "INCHESTOPOINTS" && !args.empty()) return CallResult::ok(AutoValue::ofNumber(args[0].asNumber() * 72));
        if (m == "CENTIMETERSTOPOINTS" && !args.empty()) return CallResult::ok(AutoValue::ofNumber(args[0].asNumber() * 72 / 2.54));
        // Puts are accepted but not kept, and reading gives true whatever was put before.
        if (m == "INTERACTIVE" || m == "CUTCOPYMODE" || m == "USERCONTROL") return CallResult::ok(kind == CallKind::Put ? AutoValue::empty() : AutoValue::ofLogical(true));
        if (m == "DIALOGS") return CallResult::ok(AutoValue::ofObject(makeGeneric(session(), "Excel.Dialogs(" + (args.empty() ? "" : logText(args[0])) + ")")));
        // The rest needs the active book.
        Sheet* sheet = a.sheet();
        // With no active sheet these three answer an empty value, which a caller can test, and the
        // rest fails. Everything below relies on a sheet being there, so a member that must work
        // without a book belongs above this line.
        if (!sheet) return m == "ACTIVESHEET" || m == "ACTIVECELL" || m == "SELECTION" ? CallResult::ok() : CallResult::fail("No hay un libro abierto");
        auto book = a.bookShared();
        if (m == "ACTIVEWINDOW") return CallResult::ok(AutoValue::ofObject(std::make_shared<Window>(session(), app_)));
        if (m == "ACTIVESHEET") return CallResult::ok(AutoValue::ofObject(makeSheet(session(), app_, book, sheet)));
        if (m == "SHEETS" || m == "WORKSHEETS" || m == "CHARTS")
            return makeBook(session(), app_, book)->respond(m, CallKind::Get, args);
        if (m == "ACTIVECELL") {
            // A sheet where no cell was ever made active gives row 1, column 1, that is A1. The
            // range covers that one cell, its corner repeated as both ends.
            const auto [row, col] = a.active(sheet);
            return CallResult::ok(AutoValue::ofObject(makeRange(session(), app_, {book, sheet, {row, col, row, col}})));
        }
        if (m == "SELECTION") {
            auto it = a.selection.find(sheet);
            const auto [row, col] = a.active(sheet);
            // Until something has been selected on the sheet, the selection is its active cell
            // alone.
            const Rect r = it == a.selection.end() ? Rect{row, col, row, col} : it->second;
            return CallResult::ok(AutoValue::ofObject(makeRange(session(), app_, {book, sheet, r})));
        }
        // The application's own Range, Cells, Rows and Columns refer to the active sheet. Passing
        // the whole sheet as the area makes the addresses count from A1.
        if (isSheetMember(m)) return rangeMember(session(), app_, {book, sheet, {1, 1, kMaxRows, kMaxCols}}, m, args);
        return CallResult::unknown();
    }

private:
    // A book shown to the user is also kept as a file: its own, or "<name>.xlsx" in the
    // temporary folder for a book never saved.
    void keepShownBooks() {
        for (auto& b : app_->books) {
            std::error_code ec;
            // The error code can only be set by the temporary folder's lookup, so a book with a
            // path of its own is written even if there is no such folder. The code is new for each
            // book, and one failure doesn't stop the others.
            const std::string path = !b->path.empty() ? b->path
                                                      : (std::filesystem::temp_directory_path(ec) / (ansiOf(b->name) + ".xlsx")).string();
            std::string ignored;
            // Calls saveXlsx and not writeBook, so the book's path, name and saved mark stay as
            // they were: a book never saved still counts as such. A failed write is dropped, and
            // setting Visible succeeds all the same.
            if (!ec) saveXlsx(*b, path, ignored);
        }
    }
    AppPtr app_;
};

}  // namespace

// Compares the sheet's address with those in the book and never reads through it, because the
// sheet may have been deleted and the pointer left dangling. Call it before using the sheet,
// sheetPath included.
bool Place::alive() const {
    if (!book || !sheet) return false;
    return std::any_of(book->sheets.begin(), book->sheets.end(), [&](const auto& s) { return s.get() == sheet; });
}

// Adds the book at the end and makes it active at once. It adds no sheets itself: the caller puts
// them in or moves read content over it, so this should come after whatever can still fail.
std::shared_ptr<Workbook> Application::newBook(const std::string& name) {
    auto book = std::make_shared<Workbook>(name);
    books.push_back(book);
    activeBook = static_cast<int>(books.size()) - 1;
    return book;
}

std::shared_ptr<AutoObject> makeBook(std::shared_ptr<Session> s, AppPtr app, std::shared_ptr<Workbook> book) {
    return std::make_shared<Book>(std::move(s), std::move(app), std::move(book));
}

}  // namespace office::sheet

namespace office {

// Each call gives an application with its own books and state; only the session is shared with the
// caller.
std::shared_ptr<AutoObject> makeSpreadsheetApplication(std::shared_ptr<Session> session) {
    return std::make_shared<sheet::App>(std::move(session));
}

}  // namespace office
