// The format library's table and text file: reading a text, the index built on demand, and
// the rewrites of INCLUIR and VACIAR beside the old files.
#include "app/reports/formatlibrary.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/reports/scriptname.h"
#include "app/shell/dialogs.h"
#include "app/shell/table.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"

namespace app::reports {

namespace {

using rt::Value;
namespace fio = rt::fileio;

constexpr const char* kNotUpdated =
    "No se pudo actualizar el manejador de formatos.";

using rt::lib::text;

// The fio calls get paths resolved here, while Table calls are handed the application path as it
// stands.
std::string native(const std::string& appPath) { return rt::paths::resolve(appPath); }
bool there(const std::string& appPath) { return fio::exists(native(appPath)); }
void erase(const std::string& appPath) {
    if (there(appPath)) fio::eraseFile(native(appPath));
}

// A table open in a work area of its own for as long as this lives; the area that was
// current before is current again afterwards.
class OpenTable {
public:
    // The current area is remembered before the open, because opening in a free area changes which
    // one is current. When the open fails it is selected again at once, since close() then does
    // nothing.
    OpenTable(const std::string& table, const char* alias, bool shared) : previous_(Table::current()) {
        open_ = Table::open(table, alias, shared, Table::OpenIn::FreeArea);
        if (open_) {
            table_ = Table::current();
            table_.order(0);   // record order, whatever index opened with it
        } else {
            previous_.select();
        }
    }
    ~OpenTable() {
        try {
            close();
        } catch (...) {   // an error while unwinding must not end the process
        }
    }
    // A copy would close the same work area a second time and select the earlier area again at the
    // wrong moment.
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;

    bool ok() const { return open_; }
    const Table& table() const { return table_; }
    // May be called early and again by the destructor: open_ is cleared first, so the second call
    // returns at once. Rewrites call it explicitly because the table must be closed before it is
    // renamed, and because an error raised here reaches the caller, whereas the destructor
    // swallows it.
    void close() {
        if (!open_) return;
        open_ = false;
        table_.close();
        previous_.select();
    }

private:
    Table previous_, table_;
    bool open_ = false;
};

// Each field is name, type, width and decimals, the form Table::create takes. Ten digits without
// decimals cap an offset or a length at 9,999,999,999.
Value structure() {
    auto field = [](const char* name, const char* type, int width) {
        return Value::array({text(name), text(type), Value::integer(width), Value::integer(0)});
    };
    return Value::array({field("NOMBRE", "C", kNameWidth), field("BEGIN", "N", 10), field("LENGTH", "N", 10)});
}

// The rows of the table, in record order.
std::vector<LibraryRow> rowsOf(const Table& t) {
    std::vector<LibraryRow> rows;
    const int nombre = t.fieldIndex("NOMBRE"), begin = t.fieldIndex("BEGIN"), length = t.fieldIndex("LENGTH");
    // Moves the record pointer and leaves it past the last record, so a caller must position the
    // table again before reading a current row.
    for (t.goTop(); !t.eof(); t.skip()) {
        LibraryRow r;
        Value n = t.getAt(nombre);
        r.name = n.isString() ? trimmedName(n.str()) : std::string();
        r.begin = t.getAt(begin).asInt64();
        r.length = t.getAt(length).asInt64();
        rows.push_back(std::move(r));
    }
    return rows;
}

// `length` bytes at `begin` of an open text file; what is there when the file is shorter (a
// damaged row never asks for more than the file holds).
std::string slice(const fio::File& f, int64_t begin, int64_t length) {
    std::string out;
    int64_t size = 0, pos = 0;
    // Seeking to offset 0 from the end (origin 2) yields the file size; the second seek goes to
    // begin, counted from the start. A closed file, a negative begin, a length of zero or less, or
    // a begin at or past the end gives an empty text.
    if (!f.isOpen() || begin < 0 || length <= 0 || fio::seekFile(f.handle(), 0, 2, size) != 0 || begin >= size ||
        fio::seekFile(f.handle(), begin, 0, pos) != 0)
        return out;
    // In a file of 100 bytes, a row with begin 90 and length 25 gives min(25, 10) = 10 bytes.
    out.resize(static_cast<size_t>(std::min(length, size - begin)));
    size_t done = 0;
    // A read may return fewer bytes than asked, so it repeats until the buffer is full; an error
    // or a read of 0 bytes stops it, and the text is cut to what arrived.
    while (done < out.size()) {
        size_t got = 0;
        if (fio::readFile(f.handle(), out.data() + done, out.size() - done, got) != 0 || got == 0) break;
        done += got;
    }
    out.resize(done);
    return out;
}

// A missing or unopenable text file gives a File that is not open, which slice() turns into empty
// texts.
fio::File openText() {
    fio::File f;
    if (there(kLibraryText)) fio::openFile(native(kLibraryText), fio::Access::Read, fio::Share::DenyNone, f);
    return f;
}

// Writing 0 bytes counts as failure, otherwise the loop would never end. The exception is caught
// in writeNewText, which turns it into false.
void writeAll(fio::File& f, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        size_t put = 0;
        if (fio::writeFile(f.handle(), bytes.data() + done, bytes.size() - done, put) != 0 || put == 0)
            throw std::runtime_error("write");
        done += put;
    }
}

// The new text file: the texts back to back; the rows get their new offsets.
bool writeNewText(const std::vector<std::string>& texts, std::vector<LibraryRow>& rows) {
    erase(kNewText);
    fio::File out;
    if (fio::createFile(native(kNewText), 0, out) != 0) return false;
    int64_t offset = 0;
    try {
        // texts[i] belongs to rows[i], so both lists must be in the same order. Texts of 120 and
        // 80 bytes give the rows begin 0, length 120 and begin 120, length 80.
        for (size_t i = 0; i < texts.size(); ++i) {
            writeAll(out, texts[i]);
            rows[i].begin = offset;
            rows[i].length = static_cast<int64_t>(texts[i].size());
            offset += rows[i].length;
        }
    } catch (const std::runtime_error&) {
        return false;
    }
    // Flushed before swapIn renames the file over the library's text.
    fio::syncFile(out.handle());
    return out.close() == 0;
}

// The new table with the given structure and rows.
bool writeNewTable(const Value& aStruct, const std::vector<LibraryRow>& rows) {
    // Called after writeNewText has succeeded, so formato.dbt is already there when the new table
    // is created. A formato.dbf standing alone is the sign finishPendingRewrite reads as a swap to
    // complete.
    erase(kNewTable);
    Table::create(kNewTable, aStruct);
    OpenTable t(kNewTable, "FORMATO", false);
    if (!t.ok()) return false;
    const Table& out = t.table();
    const int nombre = out.fieldIndex("NOMBRE"), begin = out.fieldIndex("BEGIN"), length = out.fieldIndex("LENGTH");
    for (const LibraryRow& r : rows) {
        out.appendAlone();
        out.putAt(nombre, text(r.name));
        out.putAt(begin, Value::integer(r.begin));
        out.putAt(length, Value::integer(r.length));
    }
    out.commit();
    t.close();
    return true;
}

// The hook is empty by default, and calling an empty std::function throws.
void step(const StepHook& hook, std::string_view name) {
    if (hook) hook(name);
}

// The two renames that put a finished rewrite in place. The index of the old table goes
// first: it must never be paired with the new one.
bool swapIn(const StepHook& hook) {
    erase(kLibraryIndex);
    step(hook, "swap-text");
    // The text must go first: if the run stops after this rename, formato.dbf is left alone and
    // the next access can finish. The other order would leave a state that finishPendingRewrite
    // does not recognise.
    if (fio::renameOver(native(kNewText), native(kLibraryText)) != 0) return false;
    step(hook, "swap-table");
    // The recovery routine does the second rename too. It returns no result, so success is judged
    // by formato.dbf having gone.
    finishPendingRewrite();
    return !there(kNewTable);
}

// Needs the table exclusively and does nothing when it is in use; ensureLibraryIndex learns the
// outcome by looking for the index file.
void buildIndex() {
    OpenTable t(kLibraryTable, "FUENTE", false);
    if (t.ok()) t.table().createOrder(kLibraryIndex, "NOMBRE", "NOMBRE");
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void ensureFolder(const std::string& appPath) {
    std::string n = native(appPath);
    if (!fio::isFolder(n)) fio::makeFolder(n);
}

}  // namespace

void createLibrary() {
    erase(kLibraryIndex);
    Table::create(kLibraryTable, structure());
    fio::File f;
    fio::createFile(native(kLibraryText), 0, f);
}

void finishPendingRewrite() {
    // Both new files present means the writing was not finished, and they are left for the next
    // rewrite to replace. Only the table without its text means the first rename was done.
    if (!there(kNewTable) || there(kNewText)) return;
    erase(kLibraryIndex);
    fio::renameOver(native(kNewTable), native(kLibraryTable));
}

bool ensureLibraryIndex() {
    for (;;) {
        // Five tries with a pause before each but the first: 4 x 200 ms, about 0.8 seconds of
        // waiting between questions to the operator.
        for (int i = 0; i < kIndexTries; ++i) {
            if (i > 0) pause(kIndexPauseMs);
            finishPendingRewrite();
            // A missing table also counts as success, as there is nothing to index; callers check
            // for the table themselves.
            if (there(kLibraryIndex) || !there(kLibraryTable)) return true;
            buildIndex();
            if (there(kLibraryIndex)) return true;
        }
        if (!decis(rt::uiText<u8"El índice del manejador de formatos no puede crearse:\r\n"
                   "nmFuente está en uso en otra terminal.\r\n¿ Desea reintentar ?">))
            return false;
    }
}

std::optional<std::string> libraryText(const std::string& key) {
    for (;;) {
        finishPendingRewrite();
        if (!there(kLibraryTable)) return std::string();
        // Must come before the shared open below, because building the index needs the table
        // exclusively.
        if (!ensureLibraryIndex()) return std::nullopt;
        OpenTable t(kLibraryTable, "NMFUENTE", true);
        if (!t.ok()) {
            if (alert("Sistema en uso en otra terminal. Por favor espere un momento y digite <Enter>") == 0)
                return std::nullopt;
            continue;
        }
        std::string wanted = upperName(key);
        std::vector<LibraryRow> rows;
        // Another station's rewrite can erase the index after it was ensured; the rows are then
        // scanned in record order and the first match is used.
        if (there(kLibraryIndex)) {
            const Table& lib = t.table();
            lib.addOrders(kLibraryIndex);
            lib.order(1);
            // The key is sought at full width, "ABC" as ABC and nine spaces, so that it cannot
            // match "ABCD" by its beginning.
            std::string padded = wanted.size() < kNameWidth ? wanted + std::string(kNameWidth - wanted.size(), ' ') : wanted;
            if (!lib.seek(text(padded))) return std::string();
            rows.push_back({wanted, lib.get("BEGIN").asInt64(), lib.get("LENGTH").asInt64()});
        } else {
            for (const LibraryRow& r : rowsOf(t.table()))
                if (upperName(r.name) == wanted) rows.push_back(r);
        }
        if (rows.empty()) return std::string();
        // The table stays open while the text is read, which keeps a rewrite, needing it
        // exclusively, from starting in between.
        fio::File text = openText();
        return slice(text, rows.front().begin, rows.front().length);
    }
}

std::vector<LibraryRow> libraryRows() {
    finishPendingRewrite();
    if (!there(kLibraryTable)) return {};
    OpenTable t(kLibraryTable, "NMFUENTE", true);
    return t.ok() ? rowsOf(t.table()) : std::vector<LibraryRow>();
}

bool includeFormat(const std::string& name, const StepHook& hook) {
    // NOMBRE holds 12 characters: a longer name would be cut and its text never found again.
    if (trimmedName(name).size() > static_cast<size_t>(kNameWidth)) {
        msgStop("El nombre del formato " + name + rt::uiText<u8" tiene más de 12 caracteres">, kAttention);
        return false;
    }
    finishPendingRewrite();
    // If a later check returns early the index simply stays missing, and ensureLibraryIndex builds
    // it at the next reading.
    erase(kLibraryIndex);
    if (!there(kLibraryTable)) return false;
    // Held exclusively until both new files are written, so that no other station changes the rows
    // being copied.
    OpenTable lib(kLibraryTable, "FUENTE", false);
    if (!lib.ok()) return false;
    std::string source = std::string(kScriptFolder) + "\\" + name;
    std::string text;
    if (!there(source) || fio::readWhole(native(source), text) != 0) {
        msgInfo("El formato " + name + " no existe", kAttention);
        return false;
    }
    // The new table copies the structure of the existing one instead of using structure(), so its
    // layout is kept.
    Value aStruct = lib.table().structure();
    std::vector<LibraryRow> rows = rowsOf(lib.table());
    std::string wanted = upperName(name);
    std::vector<std::string> texts;
    bool found = false;
    {
        // The block closes the old text file before swapIn renames the new one over it.
        fio::File old = openText();
        for (LibraryRow& r : rows) {
            if (upperName(r.name) == wanted) {
                texts.push_back(text);
                found = true;
            } else {
                texts.push_back(slice(old, r.begin, r.length));
            }
        }
    }
    if (!found) {
        // Begin and length are placeholders; writeNewText fills them in.
        rows.push_back({wanted, 0, 0});
        texts.push_back(text);
    }
    step(hook, "text");
    bool written = writeNewText(texts, rows);
    step(hook, "table");
    written = written && writeNewTable(aStruct, rows);
    lib.close();
    if (!written || !swapIn(hook)) {
        msgStop(kNotUpdated, kAttention);
        return false;
    }
    step(hook, "index");
    buildIndex();
    step(hook, "source");
    // Reached only after the swap succeeded; on the failure paths above the source file remains.
    erase(source);
    Table::closeAll();
    return true;
}

bool extractFormat(const std::string& name) {
    finishPendingRewrite();
    std::string wanted = upperName(trimmedName(name));
    std::optional<LibraryRow> row;
    std::string text;
    if (there(kLibraryTable)) {
        OpenTable lib(kLibraryTable, "ARCHIVO", true);
        if (lib.ok())
            for (const LibraryRow& r : rowsOf(lib.table()))
                if (upperName(r.name) == wanted) {
                    row = r;
                    break;
                }
        if (row) {
            fio::File f = openText();
            text = slice(f, row->begin, row->length);
        }
    }
    bool done = false;
    if (!row) {
        msgInfo("El formato " + name + " no existe", kAttention);
    } else {
        ensureFolder(kScriptFolder);
        // The lookup uses the trimmed, upper-case name, but the file is written under the name as
        // given.
        done = fio::replaceFile(native(std::string(kScriptFolder) + "\\" + name), text) == 0;
    }
    Table::closeAll();
    return done;
}

std::string cleanedText(std::string text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        // One pass that does not look again at its output: three line breaks become two, but six
        // become four.
        if (text.compare(at, 6, "\r\n\r\n\r\n") == 0) {
            out += "\r\n\r\n";
            at += 6;
        } else {
            out += text[at++];
        }
    }
    // The order of the two trimming loops matters: a text ending in break, space, break loses the
    // last break in the first loop and the break with its space in the second.
    auto endsWith = [&](std::string_view tail) {
        return out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0;
    };
    while (endsWith("\r\n")) out.resize(out.size() - 2);
    while (endsWith("\r\n ")) out.resize(out.size() - 3);
    out = trimmedName(out);
    // Padded to an even length after trimming, so the space stays: 3 characters become 4.
    if (out.size() % 2 == 1) out += ' ';
    return out;
}

bool emptyLibrary(const StepHook& hook) {
    finishPendingRewrite();
    if (!there(kLibraryTable)) return false;
    OpenTable lib(kLibraryTable, "FUENTE", false);
    if (!lib.ok()) return false;
    Value aStruct = lib.table().structure();
    std::vector<LibraryRow> rows = rowsOf(lib.table());
    {
        fio::File old = openText();
        ensureFolder("prueba");
        for (const LibraryRow& r : rows) {
            std::string file = "prueba\\" + r.name;
            // A failed write returns before the library is touched; files already written stay in
            // the folder.
            if (fio::replaceFile(native(file), cleanedText(slice(old, r.begin, r.length))) != 0) {
                msgStop("No se pudo escribir " + file, kAttention);
                return false;
            }
        }
    }
    step(hook, "text");
    std::vector<LibraryRow> none;
    // With no texts and no rows this makes a text file of zero bytes, and the table below gets no
    // records.
    bool written = writeNewText({}, none);
    step(hook, "table");
    written = written && writeNewTable(aStruct, none);
    lib.close();
    if (!written || !swapIn(hook)) {
        msgStop(kNotUpdated, kAttention);
        return false;
    }
    // The index erased by swapIn is not rebuilt here; ensureLibraryIndex does that when a text is
    // next asked for.
    return true;
}

}  // namespace app::reports
