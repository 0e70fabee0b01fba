// LASTERMINLS and ADMONUSERS: the company's terminals listed, and an operator switching a
// terminal's ACTIVO (one left marked by a terminal that ended abnormally). The switch takes
// the row's lock within a bounded wait; refused, the row stays as it was and the operator is
// told.
#include "app/shell/terminals.h"

#include <functional>

#include "app/shell/companyregister.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Value;

std::vector<TerminalRow> rowsOf(const Table& t, std::vector<int64_t>& records) {
    std::vector<TerminalRow> rows;
    records.clear();
    for (t.goTop(); !t.eof(); t.skip()) {
        records.push_back(t.recNo());
        rows.push_back({t.text("TERMINAL"), t.text("ACTIVO")});
    }
    return rows;
}

Value fnLasTerminLs(rt::Frame&) {
    {
        ScopedTable users(usersFile(), "Usuarios", true);
        if (!users.open()) return Value();
        TerminalsForm form;
        form.rows = rowsOf(*users, form.records);
        form.alias = "Usuarios";
        users->goTop();
        // The chat between terminals belongs to the reports, which attach it.
        form.chat = [] {
            if (const std::function<void()> open = reportHooks().openChat) open();
        };
        if (TerminalsScreen* screen = ui::screen<TerminalsScreen>()) screen->list(form);
    }
    Table::closeAll();
    return Value();
}

}  // namespace

// ADMONUSERS: the area "Usr" when open, else NMUSERS opened for the call.
void controlTerminals() {
    TableForCall users("Usr", usersFile(), {}, true);
    if (!users.isOpen()) return;
    const Table& t = *users;
    TerminalsForm form;
    form.rows = rowsOf(t, form.records);
    form.alias = t.alias();
    t.goTop();
    form.toggle = [&](int row) {
        if (row < 0 || row >= static_cast<int>(form.records.size())) return false;
        t.goTo(form.records[static_cast<size_t>(row)]);
        if (!lockRowWithin(t)) {
            alert(rt::uiText<u8"Otro terminal está cambiando este terminal.;Intente de nuevo más tarde.">, {kAccept},
                  kAttention);
            return false;
        }
        const std::string next = t.text("ACTIVO") == "S" ? "N" : "S";
        t.put("ACTIVO", Value::string(next));
        t.unlockAll();
        t.commit();
        form.rows[static_cast<size_t>(row)].activo = next;
        return true;
    };
    if (TerminalsScreen* screen = ui::screen<TerminalsScreen>()) screen->control(form);
}

void registerTerminalScreenFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LASTERMINLS", fnLasTerminLs},
        rt::defineProcedure<controlTerminals>("ADMONUSERS"),
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
