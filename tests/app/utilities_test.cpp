// The shell's small public functions: file names, copies, file times and contents, the
// keyboard buffer, text tests, the debugging boxes and the deletion of a row with its pack.
#include <chrono>

#include "app/shell/publics.h"
#include "app/shell/utilities.h"
#include "runtime/lib/keyboard.h"
#include "tests/app/company_fixture.h"

namespace {

using apptest::call;
using apptest::num;
using apptest::text;
using rt::Value;

class Utilities : public apptest::CompanyTest {};

TEST_F(Utilities, FileNames) {
    // NAME takes what lies between the last backslash and the first dot after it, and pads it to 8
    // characters; a longer name is kept whole, so NOMBRELARGO stays at 11. "informe.largo.txt"
    // gives informe, not informe.largo.
    struct Case {
        const char* function;
        const char* arg;
        const char* expected;
    } cases[] = {
        {"NAME", "C:\\NOMINA\\PRUEBA\\INF023.RPO", "INF023  "},
        {"NAME", "INF023.RPO", "INF023  "},
        {"NAME", "carpeta\\informe.largo.txt", "informe "},
        {"NAME", "\\RAIZ\\NOMBRELARGO.TXT", "NOMBRELARGO"},
        {"NAME", "", "        "},
        {"QUITAR_CAM", "C:\\NOMINA\\INF023.RPO", "INF023.RPO"},
        {"QUITAR_CAM", "INF023.RPO", "INF023.RPO"},
        {"QUITAR_EXT", "INF023.RPO", "INF023"},
        {"QUITAR_EXT", "INF023", "INF023"},
    };
    for (const Case& c : cases) EXPECT_EQ(call(c.function, {text(c.arg)}).str(), c.expected) << c.function << " " << c.arg;

    app::setPublic("G_REPPATH", text("PRUEBA\\"));
    EXPECT_EQ(call("REPNAME", {text("C:\\X\\INF023.RPO"), text("QRY")}).str(), "PRUEBA\\INF023.QRY");
    app::setPublic("G_CAMINO", text("EMP1\\"));
    app::setPublic("G_OLD_CAMI", text("EMP0\\"));
    // Spaces alone count as an empty G_TIT_EJ, and CE then uses G_CAMINO; with text such as 2023
    // it turns to G_OLD_CAMI.
    app::setPublic("G_TIT_EJ", text("   "));
    EXPECT_EQ(call("CE", {text("NMCTATRA.DBF")}).str(), "EMP1\\NMCTATRA.DBF");
    app::setPublic("G_TIT_EJ", text("2023"));
    EXPECT_EQ(call("CE", {text("NMCTATRA.DBF")}).str(), "EMP0\\NMCTATRA.DBF");
}

TEST_F(Utilities, CopiesTimesAndContents) {
    writeFile(folder() / "a.txt", "uno");
    writeFile(folder() / "b.txt", "viejo contenido");
    // Zero is success. The target starts longer than the source, so the result also shows that
    // nothing of its old end remains.
    EXPECT_EQ(call("COPIAR", {text("a.txt"), text("b.txt")}).asInt64(), 0);
    EXPECT_EQ(readFile(folder() / "b.txt"), "uno");

    namespace fs = std::filesystem;
    auto base = fs::last_write_time(folder() / "a.txt");
    fs::last_write_time(folder() / "b.txt", base - std::chrono::hours(30));   // an earlier day
    writeFile(folder() / "c.txt", "");
    fs::last_write_time(folder() / "c.txt", base - std::chrono::seconds(5));   // the same day, earlier
    // TOCADO is true only when the first file is strictly later: a file against itself gives
    // false. A missing second file counts as older, and a missing first one is never newer.
    struct Case {
        const char *newer, *older;
        bool expected;
    } cases[] = {
        {"a.txt", "b.txt", true}, {"b.txt", "a.txt", false}, {"a.txt", "a.txt", false},
        {"a.txt", "falta.txt", true}, {"falta.txt", "a.txt", false},
    };
    for (const Case& c : cases) EXPECT_EQ(call("TOCADO", {text(c.newer), text(c.older)}).asLogical(), c.expected) << c.newer << " " << c.older;
    // Five seconds back may fall on the day before when the test runs just after midnight UTC, and
    // the same-day comparison is then left out.
    bool sameDay = std::chrono::floor<std::chrono::days>(fs::file_time_type::clock::to_sys(base)) ==
                   std::chrono::floor<std::chrono::days>(fs::file_time_type::clock::to_sys(base - std::chrono::seconds(5)));
    if (sameDay) {
        EXPECT_TRUE(call("TOCADO", {text("a.txt"), text("c.txt")}).asLogical());
    }

    call("R_READ", {text("b.txt")});
    EXPECT_EQ(app::textVar("MEMO_STR"), "uno");
    // A missing file must clear MEMO_STR, which still holds "uno" from the read before.
    call("R_READ", {text("falta.txt")});
    EXPECT_EQ(app::textVar("MEMO_STR"), "");
}

TEST_F(Utilities, KeysAndTexts) {
    rt::Keyboard& k = rt::keyboard();
    k.clear();
    // BUFFERKEY empties the buffer and returns it as text, key 13 as a carriage return, so the
    // second call has nothing left to give.
    k.pushText("ab1");
    k.push(13);
    EXPECT_EQ(call("BUFFERKEY").str(), "ab1\r");
    EXPECT_TRUE(k.empty());
    EXPECT_EQ(call("BUFFERKEY").str(), "");

    // Only the first character decides: "A;" passes although ";" alone does not. Values that are
    // not text and empty text are refused, and the bounds sit between 0x1f and the space and
    // between 0xf8 and 0xf9.
    const std::pair<Value, bool> data[] = {
        {text("A"), true}, {text(" "), true}, {text("\x1f"), false}, {text(";"), false}, {text("\xdb"), false},
        {text("\xf8"), true}, {text("\xf9"), false}, {text(""), false}, {num(65), false}, {text("A;"), true},
    };
    for (const auto& [c, expected] : data) EXPECT_EQ(call("ISDATA", {c}).asLogical(), expected) << c.debugText();

    // The result is a point and one 9 per decimal; zero, negative and nil counts give no point at
    // all.
    const std::pair<Value, const char*> decimals[] = {{num(2), ".99"}, {num(1), ".9"}, {num(0), ""}, {num(-3), ""}, {Value(), ""}};
    for (const auto& [n, expected] : decimals) EXPECT_EQ(call("PONDECIM", {n}).str(), expected);

    EXPECT_TRUE(call("ERRORES").isNil());
    EXPECT_TRUE(call("OBJETOM").isNil());
    EXPECT_EQ(call("CUR_OFF").asInt64(), 0);
}

TEST_F(Utilities, DebuggingBoxes) {
    call("DBCREATE", {text("UNO.DBF"), Value::array({Value::array({text("C"), text("C"), num(2), num(0)})})});
    call("DBUSEAREA", {Value::logical(true), Value(), text("UNO.DBF"), text("PRIMERA"), Value::logical(true)});
    call("DBUSEAREA", {Value::logical(true), Value(), text("UNO.DBF"), text("SEGUNDA"), Value::logical(true)});
    call("CHECKALIAS", {text("Antes")});
    EXPECT_EQ(port().last().kind, "info");
    EXPECT_EQ(port().last().message, "Antes\nArea #: 1 - PRIMERA\nArea #: 2 - SEGUNDA");
    call("DBCLOSEALL");
    call("CHECKALIAS");
    EXPECT_EQ(port().last().message, "");
    EXPECT_TRUE(call("CHECAEXPRESION", {num(7)}).asLogical());
    EXPECT_EQ(port().last().message, "En ChecaEmpresion():\n\n7");
}

class DeleteRow : public Utilities {
protected:
    void SetUp() override {
        Utilities::SetUp();
        call("DBCREATE", {text("REG.DBF"), Value::array({Value::array({text("ID"), text("C"), num(2), num(0)})})});
        call("DBUSEAREA", {Value::logical(true), Value(), text("REG.DBF"), text("REG"), Value::logical(false)});
        for (const char* id : {"01", "02", "03"}) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(id)});
        }
        // Closed so that each case can open the table in its own mode.
        call("DBCLOSEAREA");
    }
    // The ids of the rows, deleted ones marked "*", and the record count.
    std::string rows() {
        call("DBUSEAREA", {Value::logical(true), Value(), text("REG.DBF"), text("VER"), Value::logical(true)});
        call("SET", {num(11), Value::logical(false)});   // SET DELETED OFF for the look
        std::string out;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            out += (call("DELETED").asLogical() ? "*" : "") + call("FIELDGET", {num(1)}).str() + " ";
        // Put back to on, not to the earlier value: the test switches it on before its loop and
        // restores the original after it.
        call("SET", {num(11), Value::logical(true)});
        call("DBCLOSEAREA");
        return out;
    }
};

TEST_F(DeleteRow, DeletesAndPacksAnExclusiveTable) {
    Value deletedBefore = call("SET", {num(11), Value::logical(true)});
    // The cases share one file, so their order matters. Packing 02 away renumbers the rows, and 03
    // becomes record 2; the last case deletes that one, and its pack also takes the 01 marked in
    // the second case, leaving nothing.
    struct Case {
        bool shared;
        int row;
        bool deleted;
        const char* after;
    } cases[] = {
        {false, 2, true, "01 03 "},
        {true, 1, true, "*01 03 "},          // shared: marked, packed by the next maintenance
        {false, 0, false, "*01 03 "},        // at the end: nothing
        {false, 2, true, ""},                // an exclusive pack also drops the row marked before
    };
    for (const Case& c : cases) {
        call("DBUSEAREA", {Value::logical(true), Value(), text("REG.DBF"), text("REG"), Value::logical(c.shared)});
        // Record 99 lies beyond the last one, which leaves the table at its end with no current
        // row, so ELIEMP has nothing to delete.
        if (c.row > 0) call("DBGOTO", {num(c.row)});
        else call("DBGOTO", {num(99)});
        EXPECT_EQ(call("ELIEMP").asLogical(), c.deleted);
        call("DBCLOSEAREA");
        EXPECT_EQ(rows(), c.after);
    }
    call("SET", {num(11), deletedBefore});
}

}  // namespace
