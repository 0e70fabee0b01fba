// NOM0504 and CONTRUNIDAD.
#include "app/shell/historybackup.h"

#include <optional>
#include <vector>

#include "app/shell/appstate.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reindex.h"
#include "app/shell/scopedtable.h"
#include "app/shell/startup.h"
#include "app/shell/tablebuild.h"
#include "app/shell/uiport.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/files.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app {

namespace {

using rt::Value;

using rt::lib::text;

// Adds the trailing separator only when the folder is not empty and lacks one, so a file name can
// be appended directly: "A:" becomes "A:\", while "A:\" and "D:/copies/" stay as they are. An
// empty folder stays empty, which makes piecePath() a bare file name.
std::string diskette() {
    std::string f = appState().disketteFolder;
    if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
    return f;
}
std::string piecePath() { return diskette() + kHistoryPiece; }

std::string numberText(int64_t n) { return std::to_string(n); }

// One row of the current area, every field.
std::vector<Value> readRow() {
    Table t = Table::current();
    std::vector<Value> row;
    for (int i = 1, n = t.fieldCount(); i <= n; ++i) row.push_back(t.getAt(i));
    return row;
}
// Works on whichever area is current, like readRow(), so the caller selects the target first.
// Values go in by position (row[0] to field 1), not by name, so both tables need the same
// structure: the backup creates the piece from the history's own structure, and the restore checks
// it with sameStructure().
void appendRow(const std::vector<Value>& row) {
    Table t = Table::current();
    t.appendAlone();
    for (size_t i = 0; i < row.size(); ++i) t.putAt(static_cast<int>(i + 1), row[i]);
}

// Both dates of the row must lie inside the range, ends included; a period that only overlaps it
// is left out. With 100 to 130, a row of 100-115 counts and one of 120-135 does not. The fields
// are read from the current area, so the history or the piece must be selected before the call.
bool inRange(int64_t from, int64_t to) {
    return fieldValue("DESDE").julian() >= from && fieldValue("HASTA").julian() <= to;
}

// Asks for diskette `n` until it answers with room for `bytes`, or the operator gives up.
bool askDiskette(int64_t n, int64_t bytes) {
    for (;;) {
        // The first button answers 1; any other answer counts as giving up.
        if (alert("Coloque el disco No. (" + numberText(n) + ") en la unidad de disco (A:)", {kAccept}, kAttention) != 1)
            return false;
        if (disketteReady()) {
            int64_t free = disketteFreeBytes();
            // The need is never below kDisketteMinFree: a file of 5,000 bytes still asks for
            // 360,000 free.
            int64_t need = std::max(kDisketteMinFree, bytesOnDisk(bytes, disketteBlockBytes()));
            // A size of 0 is the restore's way of asking only for a diskette that answers, since
            // nothing will be written. With a real size, an unknown free space of -1 falls below
            // the need and is refused.
            if (bytes == 0 || free >= need) return true;
            if (!decis(rt::uiText<u8"Disco no puede ser usado ...¿ Reintentar ?">)) return false;
            continue;
        }
        if (!decis(rt::uiText<u8"Disco no puede ser usado ...¿ Reintentar ?">)) return false;
    }
}

// The date range, proposed and then as the operator leaves it; nothing when cancelled.
std::optional<std::pair<int64_t, int64_t>> askRange(const std::string& title, int64_t from, int64_t to) {
    if (!ui::port().askDateRange(title, from, to)) return std::nullopt;
    return std::make_pair(from, to);
}

Value fnContrUnidad(rt::Frame&) { return Value::logical(disketteReady()); }
Value fnNom0504(rt::Frame& f) {
    // Only the text "2" restores; a missing argument, a number or any other text runs the backup.
    std::string what = f.arg(1).isString() ? f.arg(1).str() : std::string("1");
    return Value::logical(what == "2" ? restoreHistory() : backupHistory());
}

// The history bags rebuilt behind the progress dialog "Reindexando........".
void reindexHistoryBags() {
    ui::port().meterOpen("Reindexando........", "", 4);
    std::string failed;
    int step = 0;
    // The callback runs once per reported step and moves the meter out of 4. A failure only warns,
    // and the callers go on, because their work on the rows is finished by then.
    bool ok = reindexHistory(failed, [&](const std::string&) { ui::port().meterSet(++step, 4); });
    ui::port().meterClose();
    if (!ok) alert(rt::uiText<u8"No se pudo reindexar el histórico:;está en uso.">, {kAccept}, kAttention);
}

// Reads the range's rows of every diskette into `staging`; the problem met, "" when none.
std::string stageDiskettes(const std::string& staging, const Value& structure, int64_t from, int64_t to, int64_t discs,
                           int64_t& staged) {
    // `staged` runs on across all the diskettes, so it must start at 0 with an empty staging
    // table; the check after each diskette compares it with the whole record count.
    ScopedTable stage(staging, "RECUPERA", false);
    if (!stage.open()) return rt::uiText<u8"No se pudo preparar la recuperación.">;
    for (int64_t disc = 1; disc <= discs; ++disc) {
        for (;;) {
            if (!askDiskette(disc, 0)) return rt::uiText<u8"Recuperación cancelada.">;
            if (fileExists(piecePath())) break;
            if (!decis(rt::uiText<u8"Disco no contiene información de respaldo. ¿ Reintentar ?">)) return rt::uiText<u8"Recuperación cancelada.">;
        }
        waitMessage(rt::uiText<u8"Recuperando información (Disco: "> + numberText(disc) + "/" + numberText(discs) + "). " +
                    textVar("MEN4"));
        bool complete = false;
        {
            ScopedTable piece(piecePath(), "RESPALDO", true);
            // Stays incomplete when the piece does not open or its fields differ from the
            // history's, so no row is copied by position into the wrong field.
            if (piece.open() && sameStructure(piece->structure(), structure)) {
                for (piece->goTop(); !piece->eof(); piece->skip()) {
                    if (!inRange(from, to)) continue;
                    std::vector<Value> row = readRow();
                    // The row is held in memory while the area changes to the staging table and
                    // back; without the return to the piece, inRange() and readRow() would look at
                    // the row just appended.
                    stage.select();
                    appendRow(row);
                    ++staged;
                    piece.select();
                }
                stage.select();
                // Compares running totals: after diskettes of 500 and 300 rows both sides must be
                // 800.
                complete = stage->recCount() == staged;
            }
        }
        waitMessageClose();
        if (!complete) return "El disco No. (" + numberText(disc) + ") no se puede leer.";
    }
    return std::string();
}

}  // namespace

int64_t disketteFreeBytes() { return rt::fileio::freeSpace(rt::paths::resolve(diskette())); }

int64_t disketteBlockBytes() { return rt::fileio::blockSize(rt::paths::resolve(diskette())); }

int64_t bytesOnDisk(int64_t size, int64_t block) {
    // An unknown (-1) or zero block leaves the size unrounded and avoids a division by zero.
    // Otherwise it rounds up to whole blocks: 1,000 bytes in blocks of 512 take 1,024, and 1,024
    // stay 1,024.
    if (block <= 0) return size;
    return (size + block - 1) / block * block;
}

bool disketteReady() { return disketteReady(diskette()); }

bool disketteReady(const std::string& folder) {
    std::string native = rt::paths::resolve(folder);
    // A folder that exists but cannot tell its free space (a negative answer) counts as not ready.
    if (rt::fileio::isFolder(native) && rt::fileio::freeSpace(native) >= 0) return true;
    msgStop("Verifique que el diskette se encuentre en la unidad", "Error.....");
    return false;
}

// Counts the rows first, to tell the operator how many diskettes to have at hand, then writes them
// one diskette at a time. The history's rows are only read. The RESPAL row is added after the last
// diskette has been checked, so a backup given up halfway leaves no record there.
bool backupHistory() {
    setTablePaths();
    int64_t lastFrom = var("ULTDESDE").julian(), lastTo = var("ULTHASTA").julian();
    if (lastFrom <= 0) {
        alert(rt::uiText<u8"No hay datos en el Histórico">, {kAccept}, kAttention);
        return false;
    }
    auto range = askRange(rt::uiText<u8"Rango fechas para Backup del Histórico">, lastFrom, lastTo);
    if (!range) return false;
    auto [from, to] = *range;
    int64_t discs = 0;
    {
        ScopedTable his(textVar("NMHISTRA"), "HISTORIA", false);
        if (!his.open()) {
            alert(rt::uiText<u8"No se pudo abrir el histórico en exclusiva:;está en uso.">, {kAccept}, kAttention);
            return false;
        }
        // The range has to start on the DESDE of some row and end on the HASTA of some row, not
        // necessarily the same one. With periods 1-15 and 16-30, the range 1-30 passes and 5-30 is
        // refused.
        bool fromFound = false, toFound = false;
        int64_t rows = 0;
        for (his->goTop(); !his->eof(); his->skip()) {
            fromFound = fromFound || fieldValue("DESDE").julian() == from;
            toFound = toFound || fieldValue("HASTA").julian() == to;
            if (inRange(from, to)) ++rows;
        }
        if (!fromFound || !toFound || rows == 0) {
            alert(rt::uiText<u8"No hay información para su selección">, {kAccept}, kAttention);
            return false;
        }
        int64_t header = his->headerLength(), record = his->recordLength();
        // Rows that fit after the header, at least 1 so that the division below is valid. With
        // 1,200,000 bytes, a header of 1,000 and records of 500, a diskette takes 2,398 rows, and
        // 2,500 rows need (2,500 + 2,397) / 2,398 = 2 diskettes.
        int64_t perDisc = std::max<int64_t>(1, (appState().disketteBytes - header) / record);
        discs = (rows + perDisc - 1) / perDisc;
        alert(rt::uiText<u8"Serán requeridos ("> + numberText(discs) + ") disco(s) formateado(s)", {kAccept}, kAttention);
        if (!decis(rt::uiText<u8"¿ Desea descargar información del histórico de nómina ?">)) return false;
        Value structure = his->structure();
        // Rewound once, before the loop and not inside it: each diskette goes on from the record
        // where the previous one stopped. Rewinding for each would write the first rows again.
        his->goTop();
        for (int64_t disc = 1; disc <= discs; ++disc) {
            // The last diskette takes what is left: of 2,500 rows at 2,398 each, the second gets
            // 102.
            int64_t take = std::min(perDisc, rows - (disc - 1) * perDisc);
            if (!askDiskette(disc, header + take * record + 1)) {
                alert(rt::uiText<u8"Respaldo del histórico incompleto.">, {kAccept}, kAttention);
                return false;
            }
            waitMessage(rt::uiText<u8"Descargando información (Disco: "> + numberText(disc) + "/" + numberText(discs) + "). " +
                        textVar("MEN4"));
            std::string piece = piecePath();
            if (fileExists(piece)) rt::lib::fileErase(piece);
            Table::create(piece, structure);
            ScopedTable out(piece, "RESPALDO", false);
            int64_t written = 0;
            his.select();
            while (written < take && !his->eof()) {
                if (inRange(from, to)) {
                    std::vector<Value> row = readRow();
                    out.select();
                    appendRow(row);
                    ++written;
                    his.select();
                }
                // Moves on after a copied row as well as after one out of range, so the next
                // diskette does not repeat the last row written.
                his->skip();
            }
            out.select();
            // The piece must be open, hold as many records as were appended and have reached its
            // quota; falling short of any of these ends the backup.
            bool complete = out.open() && out->recCount() == written && written == take;
            // Closed before the next prompt, because the operator may then change the diskette.
            out.close();
            waitMessageClose();
            if (!complete) {
                alert("No se pudo escribir el disco No. (" + numberText(disc) + ").", {kAccept}, kAttention);
                return false;
            }
            his.select();
        }
    }
    // Runs after the block that holds the history open exclusively, as a reindex fails while the
    // table is in use.
    reindexHistoryBags();
    ScopedTable respal(textVar("NMRESPAL"), "RESPAL", false);
    if (respal.open()) {
        // restoreHistory() looks for this exact pair of dates and takes from DISCOS the number of
        // diskettes to ask for.
        respal->appendAlone();
        putField("DESDE", Value::date(from));
        putField("HASTA", Value::date(to));
        putField("DISCOS", Value::integer(discs));
    }
    return true;
}

// Nothing in the history changes until every diskette has been staged and the table is open
// exclusively. RESPAL stays open throughout, because the record number found early on is used
// again at the end.
bool restoreHistory() {
    setTablePaths();
    ScopedTable respal(textVar("NMRESPAL"), "RESPAL", false);
    if (!respal.open()) {
        alert("No se pudo abrir " + textVar("NMRESPAL") + " en exclusiva.", {kAccept}, kAttention);
        return false;
    }
    // The last backup recorded supplies the dates proposed; being at the end of file here means
    // the table has no rows.
    respal->goBottom();
    if (respal->eof()) {
        alert(rt::uiText<u8"No hay información para su selección">, {kAccept}, kAttention);
        return false;
    }
    auto range = askRange(rt::uiText<u8"Rango fechas del Histórico a restaurar">, fieldValue("DESDE").julian(),
                          fieldValue("HASTA").julian());
    if (!range) return false;
    auto [from, to] = *range;
    int64_t record = 0, discs = 0;
    // The scan does not stop at a match, so the latest backup of a range wins: if records 3 and 7
    // hold the same dates, 7 and its DISCOS are used. A `record` of 0 means no match, since record
    // numbers start at 1.
    for (respal->goTop(); !respal->eof(); respal->skip())
        if (fieldValue("DESDE").julian() == from && fieldValue("HASTA").julian() == to) {
            record = respal->recNo();
            discs = fieldValue("DISCOS").asInt64();
        }
    if (record == 0 || discs <= 0) {
        alert(rt::uiText<u8"No hay información para su selección">, {kAccept}, kAttention);
        return false;
    }
    if (!decis(rt::uiText<u8"¿ Desea recuperar información del histórico de nómina ?">)) return false;

    // Every diskette into a table beside the history first.
    std::string history = textVar("NMHISTRA");
    // The station is part of the name, so two stations with different ESTACION do not share a
    // staging table.
    std::string staging = pub::G_CAMINO.text() + "HISRES_" + pub::ESTACION.text() + ".DBF";
    Value structure;
    {
        ScopedTable his(history, "HISTORIA", true);
        if (!his.open()) return false;
        structure = his->structure();
    }
    if (fileExists(staging)) rt::lib::fileErase(staging);
    Table::create(staging, structure);
    int64_t staged = 0;
    std::string problem = stageDiskettes(staging, structure, from, to, discs, staged);
    // Valid only before the first row is removed below, since its message says that the history
    // has not been modified.
    auto abandon = [&](const std::string& why) {
        if (fileExists(staging)) rt::lib::fileErase(staging);
        alert(why + rt::uiText<u8";El histórico no se ha modificado.">, {kAccept}, kAttention);
        return false;
    };
    if (!problem.empty()) return abandon(problem);
    // Then the history's rows of the range are replaced.
    {
        ScopedTable his(history, "HISTORIA", false);
        if (!his.open()) return abandon(rt::uiText<u8"No se pudo abrir el histórico en exclusiva.">);
        // Rows outside the range survive the replacement: 1,000 kept and 250 staged should end as
        // 1,250 records.
        int64_t kept = 0;
        for (his->goTop(); !his->eof(); his->skip()) {
            if (inRange(from, to)) his->remove();
            else ++kept;
        }
        // Packing comes before the append so that the marked rows are physically gone and the
        // record count below covers only kept and recovered ones.
        his->pack();
        // APPEND FROM: the command's own function matches the fields by name and converts
        // their values.
        rt::tables::current::appendFrom(staging);
        if (his->recCount() != kept + staged)
            alert(rt::uiText<u8"El histórico recuperado no tiene las filas esperadas.">, {kAccept}, kAttention);
    }
    rt::lib::fileErase(staging);
    reindexHistoryBags();
    respal.select();
    respal->goTo(record);
    respal->remove();
    return true;
}

void registerHistoryBackupFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"CONTRUNIDAD", fnContrUnidad}, {"NOM0504", fnNom0504}};
    rt::defineApplication(kFunctions);
}

}  // namespace app
