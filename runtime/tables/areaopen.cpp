// Opening a table into a work area, the run-time's holder of the areas, and table paths.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include "runtime/error.h"
#include "runtime/lib/fieldaccess.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/orders.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/tablepath.h"
#include "runtime/tables/workarea.h"

namespace rt::tables {

AreaRegistry& makeAreas() {
    Runtime& r = runtime();
    if (!r.workAreas) {
        r.workAreas = std::make_shared<AreaRegistry>();
        // The registry lives as long as the process (areas() keeps it): the field access may
        // point at its current serial.
        fieldAccess().currentLayout = &r.workAreas->currentSerial();
        // Tables are flushed and closed while the rest of the run-time (the call stack that
        // key and filter blocks need) still stands; the exit status is already set by then.
        std::atexit([] {
            runtime().ending = true;
            closeAreasAtEnd();
        });
    }
    return *r.workAreas;
}

EngineCounters& engineCounters() { return areas().counters; }

bool closeAreasAtEnd() {
    Runtime& r = runtime();
    if (!r.workAreas) return true;
    ErrorBlockScope logging(nativeBlock(
        [](Frame& f) -> Value {
            appendErrorLog(errorText(f.arg(1)));
            throw BreakSignal{f.arg(1)};
        },
        "(b)CLOSEATEND"));
    bool clean = true;
    const auto attempt = [&](int n) {
        try {
            r.workAreas->close(n);
        } catch (const QuitSignal&) {
        } catch (const BreakSignal&) {
            clean = false;   // logged by the block
        } catch (const std::exception& e) {
            appendErrorLog(e.what());
            clean = false;
        } catch (...) {
            clean = false;
        }
    };
    for (int n = 1; n <= AreaRegistry::kMaxAreas; ++n) {
        attempt(n);
        // A refused change kept the area open, and nobody is left to correct it.
        if (WorkArea* wa = r.workAreas->area(n)) {
            wa->dropChanges();
            attempt(n);
        }
    }
    r.workAreas->select(1);
    return clean;
}

namespace {

bool validAlias(const std::string& a) {
    if (a.empty() || a.size() > 63) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto c = static_cast<unsigned char>(a[i]);
        if (!(std::isalpha(c) || c == '_' || c >= 0x80 || (i > 0 && std::isdigit(c)))) return false;
    }
    return true;
}

}  // namespace

bool AreaRegistry::open(int n, const OpenOptions& o) {
    Runtime& rt = runtime();
    rt.netErr = false;
    if (n == 0) n = current_;
    if (n < 1 || n > kMaxAreas) fail(tableError(eg::Limit, sub::BadArea, rt::uiText<u8"Área de trabajo no válida">));
    std::string alias = upperName(o.alias.empty() ? baseName(o.path) : o.alias);
    while (!alias.empty() && alias.back() == ' ') alias.pop_back();
    if (!validAlias(alias)) {
        ErrorInfo e = tableError(eg::BadAlias, sub::DupAlias, rt::uiText<u8"Alias no válido: "> + alias, o.path);
        fail(e);
    }
    close(n);   // USE in a used area closes its table first
    if (aliasArea(alias) != 0) {
        ErrorInfo e = tableError(eg::DupAlias, sub::DupAlias, "Alias ya en uso: " + alias, o.path);
        e.operation = alias;
        fail(e);
    }
    std::string appPath = withTableExtension(o.path);
    for (;;) {
        std::string native = paths::resolve(findTable(appPath));
        std::unique_ptr<TableFile> table;
        std::string why, badFile;
        int rc = TableFile::open(native, o.shared, o.readOnly, table, why, badFile);
        if (rc == 0) {
            auto wa = std::make_unique<WorkArea>(n, alias, std::move(table));
            wa->setAppPath(appPath);
            WorkArea& placed = place(std::move(wa));
            if (rt.settings.autoOpen) openProductionIndex(placed);
            placed.goTop();
            return true;
        }
        ErrorInfo e = rc < 0 ? tableError(eg::Corruption, sub::Corrupt, rt::uiText<u8"Fichero dañado ("> + why + ")", badFile)
                             : tableError(eg::Open, sub::Open, "Error de apertura", appPath);
        e.osCode = rc > 0 ? rc : 0;
        e.operation = "DBUSEAREA";
        e.canDefault = true;
        e.canRetry = rc > 0;
        if (!raiseRetryDefault(newError(e))) {
            rt.netErr = rc > 0;
            return false;
        }
    }
}

}  // namespace rt::tables
