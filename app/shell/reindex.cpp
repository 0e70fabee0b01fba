// INDEXA, INDEXNOM, INDEXA_HIS, SOLOINDEX, NOM0505 and NOM0503.
#include "app/shell/reindex.h"

#include "app/shell/company.h"
#include "app/shell/companytables.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/maintenance.h"
#include "app/shell/maintenanceform.h"
#include "app/shell/meterprogress.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/semaphore.h"
#include "app/shell/startup.h"
#include "app/shell/terminals.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/lib/console.h"
#include "runtime/lib/files.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/tablepath.h"

namespace app {

namespace {

using rt::Value;

using rt::lib::text;

// The tags of a bag as the table definitions give them.
std::vector<tables::Tag> tagsOfBag(const std::string& bagFile) {
    // Looks through the definitions of all tables, comparing names without regard to case.
    // `bagFile` must be a bare file name, so callers strip the path first. An unknown bag gives an
    // empty list, which buildBag() takes as nothing to do.
    std::vector<tables::Tag> found;
    for (const tables::TableDef& t : tables::allTables())
        for (const tables::Tag& tag : t.tags)
            if (rt::upperName(tag.bag) == rt::upperName(bagFile)) found.push_back(tag);
    return found;
}

// The company's bags in the order INDEXNOM builds them: {table variable, bag variable}.
// The optional tables whose bags the company keeps.
constexpr const char* kOptionalTables[] = {"NMLIQUID.DBF", "nmvVacac.tbl", "nmvCesan.tbl", "NMHISLIQ.DBF",
                                           "NMPRESTM.DBF", "nmTurnos.dbf"};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The entries are names of public variables, not files: buildListed() reads the paths from them at
// run time. A table recurs once per bag, and the NMCONCEP pair stands twice, giving 26 pairs.
// reindexCompanyFiles() starts its meter with that same 26, so a change here needs one there.
constexpr const char* kCompanyBags[][2] = {
    {"NMGRUTRA", "NMGRTRX1"}, {"NMGRUTRA", "NMGRTRX2"}, {"NMCTATRA", "NMCTTRX1"}, {"NMCTATRA", "NMCTTRX2"},
    {"NMCTATRA", "NMCTTRX3"}, {"NMCTATRA", "NMCTTRX4"}, {"NMASOCIA", "NMASCIX1"}, {"NMASOCIA", "NMASCIX2"},
    {"NMCONCEP", "NMCOCEX1"}, {"NMCAMTRA", "NMCATRX1"}, {"NMCAMTRA", "NMCATRX2"}, {"NMTRATRA", "NMTRTRX1"},
    {"NMCTAEXP", "NMCTEXX1"}, {"NMFECNOM", "NMFENOX1"}, {"NMHISTRA", "NMHITRX1"}, {"NMHISTRA", "NMHITRX2"},
    {"NMHISTRA", "NMHITRX3"}, {"NMHISTRA", "NMHITRX4"}, {"NMHTABLA", "NMHTBLX1"}, {"NMRTABLA", "NMRTBLX1"},
    {"NMCONCEP", "NMCOCEX1"}, {"NMDESCRI", "NMDECRX1"}, {"NMCONSTA", "NMCOSTX1"}, {"NMFAMI", "NMFAMIX1"},
    {"NMINFAD", "NMINFAX1"}, {"NMINFAD", "NMINFAX2"}};

// Stops at the first bag that cannot be built and leaves its table's path in `failed`; bags built
// before it stay built. `failed` is not touched on success, so callers start with it empty.
bool buildListed(const char* const (*list)[2], size_t n, std::string& failed,
                 const std::function<void(const std::string&)>& onBag) {
    // Must come before the loop, which takes the table and bag paths from the public variables.
    setTablePaths();
    for (size_t i = 0; i < n; ++i) {
        std::string table = textVar(list[i][0]), bag = textVar(list[i][1]);
        // Called before the existence test, so a skipped table still moves the meter and the steps
        // add up to the list's length.
        if (onBag) onBag(bag);
        if (!fileExists(table)) continue;   // the program folder's report catalogue may be absent
        if (!buildBag(table, bag, tagsOfBag(rt::tables::fileName(bag)))) {
            failed = table;
            return false;
        }
    }
    return true;
}

// The meter and label objects a progress dialog hands to a job.
void reportIndex(bool ok, const std::string& failed) {
    if (ok) alert("Proceso terminado.....", {kAccept}, kAlertTitle);
    else alert("No se pudo reindexar " + rt::tables::fileName(failed) + rt::uiText<u8":;el fichero está en uso en otra terminal.">, {kAccept},
               kAttention);
}

Value fnIndexa(rt::Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString() || !f.arg(3).isString()) return Value::logical(false);
    std::string bag = rt::tables::fileName(f.arg(2).str());
    // The tag takes the bag's name without its extension, in upper case: a bag "nmTurnos.cdx"
    // gives the tag "NMTURNOS". With no dot the whole name is used.
    size_t dot = bag.rfind('.');
    std::string tag = rt::upperName(dot == std::string::npos ? bag : bag.substr(0, dot));
    return Value::logical(buildBag(f.arg(1).str(), f.arg(2).str(), {tables::Tag(bag, tag, f.arg(3).str())}));
}

Value fnIndexNom(rt::Frame& f) { return Value::logical(reindexCompanyFiles(f.arg(1), f.arg(2))); }

Value fnIndexaHis(rt::Frame& f) {
    MeterProgress p{f.arg(1), f.arg(2), "Reindexando "};
    // Four steps, one for each pair in reindexHistory(). Only a failure is shown to the user;
    // success is told by the returned value alone.
    p.start(4);
    std::string failed;
    bool ok = reindexHistory(failed, [&](const std::string& bag) { p.next(rt::tables::fileName(bag)); });
    if (!ok) reportIndex(ok, failed);
    return Value::logical(ok);
}

Value fnSoloIndex(rt::Frame&) { return Value::logical(reindexJob()); }

// HACEEXTERN(cScript, cTitle, cText): the library script run while a small dialog shows the text.
Value fnHaceExtern(rt::Frame& f) {
    const Value script = f.arg(1);
    if (!script.isString() || !reportHooks().runScript) return Value();
    // `run` refers to this function's locals, so it is valid only until the function returns.
    auto run = [&] { runScript(script.str()); };
    if (MaintenanceScreen* screen = ui::screen<MaintenanceScreen>())
        screen->runShowing(f.arg(2).isString() ? f.arg(2).str() : std::string(), f.arg(3).isString() ? f.arg(3).str() : std::string(),
                           run);
    else run();
    return Value();
}
Value fnNom0505(rt::Frame&) { return Value::logical(generalMaintenance()); }
Value fnNom0503(rt::Frame&) { return Value::logical(clearMonthlyVariations()); }

// Every area's bookkeeping of borrowed tables forgotten: the jobs close and reopen alone.
void clearBorrowed() {
    // The flags are cleared in place, keeping the array and its length; when ABIERTA holds no
    // array nothing is done.
    if (rt::ArrayData* a = pub::ABIERTA.get().arr())
        for (Value& v : a->items) v = Value::logical(false);
}

// The terminals check and the semaphore; -1 when the job must not run.
int64_t takeCompany() {
    int64_t handle = verifyNoUsers();
    // Folds the busy answer and any negative handle into -1, so callers need one test. Any other
    // value is a held semaphore that the caller must give to semUnlock() on every way out.
    return handle == kTerminalsBusy || handle < 0 ? -1 : handle;
}

// A job's progress over the port's meter: one step per stage.
class StageMeter {
public:
    // The meter is open exactly as long as the object lives, also when a stage throws. Callers put
    // it in a block of its own so that it closes before the result is shown.
    StageMeter(const std::string& title, int stages) : stages_(stages) { ui::port().meterOpen(title, "", stages); }
    ~StageMeter() { ui::port().meterClose(); }
    void stage(const std::string& text) {
        ui::port().meterText(text);
        // The count moves as a stage begins, not as it ends: with two stages the meter reads 1 of
        // 2 during the first and 2 of 2 during the second.
        ui::port().meterSet(++done_, stages_);
    }

private:
    int stages_;
    int done_ = 0;
};

}  // namespace

bool buildBag(const std::string& table, const std::string& bag, const std::vector<tables::Tag>& tags) {
    // No tags counts as success, and it is settled before anything is opened or erased, so an
    // existing bag stays as it was.
    if (tags.empty()) return true;
    ScopedTable t(table, "EL_FILE", false);
    if (!t.open()) return false;
    // Erased only once the table is open: a table that cannot be opened keeps its old bag. The
    // erasure comes before the loop because each createOrder() adds its tag to the same file, and
    // old tags must not remain beside the new ones.
    if (fileExists(bag)) rt::lib::fileErase(bag);
    for (const tables::Tag& tag : tags) t->createOrder(bag, tag.name, tag.key, tag.forExpr, tag.unique);
    return fileExists(bag);
}

bool reindexCompany(std::string& failed, const std::function<void(const std::string&)>& onBag) {
    return buildListed(kCompanyBags, std::size(kCompanyBags), failed, onBag);
}

bool reindexCompanyFiles(const Value& meter, const Value& label) {
    MeterProgress p{meter, label, "Reindexando "};
    p.start(26);
    std::string failed;
    bool ok = reindexCompany(failed, [&](const std::string& bag) { p.next(rt::tables::fileName(bag)); });
    // Both outcomes are shown to the user here, so callers must not report this stage again; that
    // is why they keep a separate `failed` for the optional tables.
    reportIndex(ok, failed);
    return ok;
}

bool reindexHistory(std::string& failed, const std::function<void(const std::string&)>& onBag) {
    static constexpr const char* kHistory[][2] = {
        {"NMHISTRA", "NMHITRX1"}, {"NMHISTRA", "NMHITRX2"}, {"NMHISTRA", "NMHITRX3"}, {"NMHISTRA", "NMHITRX4"}};
    return buildListed(kHistory, std::size(kHistory), failed, onBag);
}

bool reindexOptionalTables(std::string& failed, const std::function<void(const std::string&)>& onBag) {
    std::string company = pub::G_CAMINO.text();
    for (const char* file : kOptionalTables) {
        const tables::TableDef* def = tables::findTable(file);
        // Tables without a definition, without tags or absent from the company are passed over
        // before `onBag`, so here the meter may end short of its total. The folder and file name
        // are joined directly: G_CAMINO must end with its separator.
        if (!def || def->tags.empty() || !fileExists(company + file)) continue;
        // The first tag's bag is used for the whole table, so all tags of an optional table must
        // share one bag.
        std::string bag = company + def->tags.front().bag;
        if (onBag) onBag(bag);
        if (!buildBag(company + file, bag, def->tags)) {
            failed = company + file;
            return false;
        }
    }
    return true;
}

std::string optionalBagsScript() {
    std::string script;
    for (const char* file : kOptionalTables) {
        const tables::TableDef* def = tables::findTable(file);
        if (!def || def->tags.empty()) continue;
        std::string table = "G_CAMINO+" + quoted(file), bag = "G_CAMINO+" + quoted(def->tags.front().bag);
        // INDEXA takes no condition and names the tag after the bag, so only a lone tag without a
        // condition can use the short form, INDEXA(table,bag,key).
        if (def->tags.size() == 1 && def->tags.front().forExpr.empty()) {
            script += "INDEXA(" + table + "," + bag + "," + quoted(def->tags.front().key) + ")\r\n";
            continue;
        }
        // Several tags in one bag: the table alone, the bag afresh, one tag after another.
        script += "IF(FILE(" + table + "),DBUSEAREA(.T.,," + table + ",\"EL_FILE\",.F.),NIL)\r\n";
        // Each line tests for EL_FILE by itself, so when the table was missing or did not open,
        // the remaining lines do nothing and the script goes on to the next table.
        script += "IF(SELECT(\"EL_FILE\")>0.AND.FILE(" + bag + "),FERASE(" + bag + "),NIL)\r\n";
        // ORDCONDSET sets the condition for the order created next, so it must come right before
        // its own ORDCREATE.
        for (const tables::Tag& tag : def->tags)
            script += "IF(SELECT(\"EL_FILE\")>0,(ORDCONDSET(" + quoted(tag.forExpr) + "),ORDCREATE(" + bag + "," +
                      quoted(tag.name) + "," + quoted(tag.key) + ")),NIL)\r\n";
        // Closing the area frees the alias EL_FILE for the next table.
        script += "IF(SELECT(\"EL_FILE\")>0,EL_FILE->(DBCLOSEAREA()),NIL)\r\n";
    }
    return script;
}

bool buildOptionalBags(std::string& failed, const MeterPair& shown) {
    // The script is preferred when a runner is installed and the file is there; otherwise the bags
    // are built from the definitions. The script's way answers true and leaves `failed` as it was.
    if (reportHooks().runScript && fileExists(std::string("PRUEBA\\") + kOptionalBagsScript)) {
        // The script reports on the dialog's last pair, as OTEXTEXT and OMETEREXT.
        const Value label = pub::OTEXTEXT.get(), meter = pub::OMETEREXT.get();
        if (shown.label.isObject()) pub::OTEXTEXT.set(shown.label);
        if (shown.meter.isObject()) pub::OMETEREXT.set(shown.meter);
        runScript(kOptionalBagsScript);
        // The two variables are put back, so later code does not report on objects of a dialog
        // that has gone.
        pub::OTEXTEXT.set(label);
        pub::OMETEREXT.set(meter);
        return true;
    }
    MeterProgress p{shown.meter, shown.label, "Reindexando "};
    p.start(static_cast<int>(std::size(kOptionalTables)));
    return reindexOptionalTables(failed, [&](const std::string& bag) { p.next(rt::tables::fileName(bag)); });
}

// Only the dialog's size counts, not its position. A dialog 300 wide and 106 high in a frame 800
// by 600 at the origin, margin 20: left is (800-300)/2 = 250, top is 600-20-106 = 474, giving
// {474, 250, 580, 550} as top, left, bottom, right.
PlacedRect centredAboveBottom(const PlacedRect& dialog, const PlacedRect& frame, int margin) {
    const int width = dialog.right - dialog.left, height = dialog.bottom - dialog.top;
    const int left = frame.left + (frame.right - frame.left - width) / 2, top = frame.bottom - margin - height;
    return {top, left, top + height, left + width};
}

MaintenanceDialog generalMaintenanceDialog() {
    return {"Procesando Automantenimiento. Por favor espere.....", 158, 4};
}
MaintenanceDialog reindexDialog() { return {"Reindexando archivos. Por favor espere.....", 106, 2}; }

bool reindexJob() {
    // Asked first; neither the other terminals nor the semaphore are checked.
    if (alert("Seguro desea reindexar ?", {kYes, kNo}, "Proceso de reindexado") != 1) return false;
    // Our own open areas go first, since buildBag() opens every table anew and one still held
    // could be refused.
    Table::closeAll();
    bool ok = false;
    std::string failed;
    if (MaintenanceScreen* screen = ui::screen<MaintenanceScreen>()) {
        screen->run(reindexDialog(), [&](const std::vector<MeterPair>& pairs) {
            ok = reindexCompanyFiles(pairs[0].meter, pairs[0].label);
            if (ok) ok = buildOptionalBags(failed, pairs[1]);
        });
        // `failed` is filled only by the optional tables. When the company's own bags failed it is
        // still empty, and reindexCompanyFiles() has already told the user.
        if (!failed.empty()) reportIndex(false, failed);
        return ok;
    }
    {
        // This way calls reindexCompany(), which shows nothing itself, so one report after the
        // block covers both stages.
        StageMeter meter(reindexDialog().title, 2);
        meter.stage("Reindexando archivos del sistema");
        ok = reindexCompany(failed);
        meter.stage("Reindexando archivos complementarios");
        ok = ok && buildOptionalBags(failed);
    }
    reportIndex(ok, failed);
    return ok;
}

bool generalMaintenance() {
    clearBorrowed();
    if (!selectCompany()) return false;
    int64_t handle = takeCompany();
    if (handle < 0) return false;
    if (alert("Proceder con Automantenimiento General ?", {"&Continuar", " &Salir  "}, rt::uiText<u8"Atención">) != 1) {
        // From here the semaphore is held, so refusing the question must release it before
        // leaving.
        semUnlock(handle);
        return false;
    }
    Table::closeAll();
    bool ok = true;
    std::string failed;
    if (MaintenanceScreen* screen = ui::screen<MaintenanceScreen>()) {
        screen->run(generalMaintenanceDialog(), [&](const std::vector<MeterPair>& pairs) {
            ok = packCompanyFiles(pairs[0].meter, pairs[0].label);
            // The call stands left of `&& ok` so that it runs even after an earlier stage failed,
            // while the failure is kept: pack false and rebuild true still give false. Turned
            // round, the remaining stages would be skipped.
            ok = rebuildCompanyFiles(pairs[1].meter, pairs[1].label) && ok;
            ok = reindexCompanyFiles(pairs[2].meter, pairs[2].label) && ok;
            if (!buildOptionalBags(failed, pairs[3])) ok = false;
        });
    } else {
        StageMeter meter(generalMaintenanceDialog().title, 4);
        meter.stage("Compactando");
        ok = packCompanyFiles();
        meter.stage("Reconstruyendo");
        ok = rebuildCompanyFiles() && ok;
        meter.stage("Reindexando");
        ok = reindexCompanyFiles() && ok;
        meter.stage("Reindexando archivos complementarios");
        if (!buildOptionalBags(failed)) ok = false;
    }
    if (!failed.empty()) reportIndex(false, failed);
    // Released before a company is chosen again below. The answer of that second choice is not
    // used: the result speaks only for the four stages.
    semUnlock(handle);
    rt::lib::tone(900, 1);
    alert("Por favor seleccione una empresa para continuar.", {kAccept}, kAttention);
    selectCompany();
    return ok;
}

bool clearMonthlyVariations() {
    if (otherTerminalsActive()) {
        alert(rt::uiText<u8"Por favor reintente más tarde.;En el momento hay Usuarios usando el Sistema.">, {kAccept}, kAttention);
        return false;
    }
    clearBorrowed();
    if (!decis(rt::uiText<u8"¿ Desea borrar las novedades de nómina ?">)) return false;
    setTablePaths();
    std::string table = pub::NMTRATRA.text();
    bool emptied = false;
    waitMessage(rt::uiText<u8"Borrando las novedades de nómina...">);
    {
        // The block closes the table before buildBag() opens it again under another alias; still
        // open here, it could be refused there.
        ScopedTable t(table, "NMTRATRA", false);
        if (t.open()) {
            t->zap();
            emptied = true;
        }
    }
    waitMessageClose();
    if (!emptied) {
        alert("No se pudo abrir " + rt::tables::fileName(table) + rt::uiText<u8" en exclusiva:;está en uso.">, {kAccept}, kAttention);
        return false;
    }
    // The index is rebuilt after the table is emptied, so that its keys match a table without
    // records. A failure here returns false although the records are already gone.
    return buildBag(table, pub::NMTRTRX1.text(), tagsOfBag(rt::tables::fileName(pub::NMTRTRX1.text())));
}

void registerReindexFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"INDEXA", fnIndexa}, {"INDEXNOM", fnIndexNom}, {"INDEXA_HIS", fnIndexaHis}, {"SOLOINDEX", fnSoloIndex},
        {"NOM0505", fnNom0505}, {"NOM0503", fnNom0503}, {"HACEEXTERN", fnHaceExtern},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
