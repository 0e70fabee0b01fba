// The bank transfer file over a demo company: six workers of whom two are paid by deposit at the
// company's bank, a script that writes a header, a line per worker and, when LHACEFILE exists,
// a trailer; the file byte for byte in two orders, the last-worker flag, the company folder for
// drive C, and an error at the second worker leaving nothing under the bank's name.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/reports/bankfile.h"
#include "app/reports/reports.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "runtime/error.h"
#include "runtime/library.h"
#include "runtime/lib/uitext.h"
#include "tests/app/demo_fixture.h"

namespace {

using apptest::call;
using apptest::text;
using rt::Value;

// Passed as the file name to each generation, and joined to the DEMO1 folder by written() to read
// the result back.
constexpr const char* kBankFile = "BANCO.TXT";

Value date(const char* yyyymmdd) { return call("STOD", {text(yyyymmdd)}); }

// The workers set up here leave A1 and B2 eligible. Each of the other four fails exactly one
// condition (hiring date, status, form of payment or bank), so a filter that stops working shows
// up as an extra D line in the expected text.
class BankFileTest : public apptest::DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        app::reports::registerReportFunctions();
        app::setPublic("OAPEJEC", app::newBag({{"nLinEjec", Value::integer(0)}}));
        app::setPublic("_FORM", Value::array({text("EXT")}));
        app::setPublic("G_FECHA", text("15-01-2026"));
        // Setting 4 is the date format. It has to match the text in G_FECHA, which is written day
        // first.
        call("SET", {Value::integer(4), text("dd-mm-yyyy")});
        std::filesystem::create_directories(folder() / "PRUEBA");
        setCompanyBank("BANCO DEMO");
        // The demo's own workers go first, otherwise they could add lines to the expected file.
        zapRows("DEMO1\\NMCTATRA.DBF");
        worker("A1", "PEREZ", "20200101", "A", "D", "BANCO DEMO", "111");
        // Lower case and outer spaces in the bank name still count as the company's bank: this
        // worker is expected in the file.
        worker("B2", "ARIAS", "20210101", "A", "D", " banco demo ", "222");
        worker("C3", "BONO", "20260301", "A", "D", "BANCO DEMO", "333");    // hired after the payroll date
        worker("D4", "CANO", "20200101", "L", "D", "BANCO DEMO", "444");    // settled
        worker("E5", "DIAZ", "20200101", "A", "E", "BANCO DEMO", "555");    // paid in cash
        worker("F6", "ELES", "20200101", "A", "D", "OTRO BANCO", "666");    // another bank
        // The payroll period has the same two dates that generate() passes in its answers.
        addRow("DEMO1\\NMFECNOM.DBF", {{"FECHA_DES", date("20260101")}, {"FECHA_HAS", date("20260115")}});
        addRow("DEMO1\\NMHISTRA.DBF", {{"CODTRA", text("A1")}, {"CODCON", text("001")}, {"DESDE", date("20260101")}});
        // The script runs once with LFIRSTLINE true for the header, then once per worker, so two
        // workers mean three calls. LHACEFILE must exist only on the last of them: TYPE gives "L"
        // for a logical variable, and the trailer T then follows the last D line. The expected
        // text has CR LF between the added lines but none after T.
        script({"IF(LFIRSTLINE, OTEXTFILE:Add(\"H\" + CBANCO + \"|\" + CNITEMP + \"|\" + CTIPNIT), "
                "OTEXTFILE:Add(\"D\" + TRIM(NMCTATRA->CODTRA) + \"|\" + TRIM(NMCTATRA->CTA_CORR)))",
                "IF(TYPE(\"LHACEFILE\") == \"L\", OTEXTFILE:Add(\"T\"), NIL)"});
    }

    // Gives every row of the company table the same bank, so it does not matter which company the
    // generation reads. The tax number and its type are set as well because the script's header
    // prints them.
    void setCompanyBank(const char* bank) {
        // The last argument opens the table shared, which is why each record is locked before its
        // fields are written.
        call("DBUSEAREA", {Value::logical(true), Value(), text("NMCOM.NOM"), text("R"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            call("RLOCK");
            call("FIELDPUT", {call("FIELDPOS", {text("BANCO")}), text(bank)});
            call("FIELDPUT", {call("FIELDPOS", {text("NIT")}), text("900123")});
            call("FIELDPUT", {call("FIELDPOS", {text("T_NIT")}), text("NIT")});
        }
        // Closed again so that the code under test does not find this work area still open.
        call("DBCLOSEAREA");
    }
    // Adds one worker row. The hiring date is yyyymmdd; the bank text is stored as given, spaces
    // included, so that matching can be tested.
    void worker(const char* code, const char* surname, const char* hired, const char* status, const char* pay,
                const char* bank, const char* account) {
        addRow("DEMO1\\NMCTATRA.DBF", {{"CODTRA", text(code)}, {"APELLIDO", text(surname)}, {"FECHA_ING", date(hired)},
                                       {"COND_EMP", text(status)}, {"FORMA_PAG", text(pay)}, {"BANCO", text(bank)},
                                       {"CTA_CORR", text(account)}});
    }
    // Writes the bank script with CR LF after each line. A test may call it again to replace the
    // script from SetUp, as the error test does.
    void script(const std::vector<std::string>& lines) {
        std::string body;
        for (const std::string& l : lines) body += l + "\r\n";
        writeFile(folder() / "PRUEBA" / app::reports::kBankScript, body);
    }
    // Runs the whole dialog function with its answers prepared: order, period start and end,
    // drive, and a logical. The two replies are queued before the call because the questions come
    // while it runs, and they are used in the order queued.
    Value generate(const std::string& order, const char* drive = "C:\\") {
        Value aresp = Value::array({text(order), date("20260101"), date("20260115"), text(drive), Value::logical(true)});
        port().answer(1);   // "Proceso finalizado con éxito"
        port().answer(2);   // no report
        return call("DISCOBANCO", {Value(), Value(), Value(), Value(), text(drive), Value(), aresp, text(kBankFile)});
    }
    // Although the drive asked for is C:\, the result is expected in the company's folder.
    std::filesystem::path written() const { return folder() / "DEMO1" / kBankFile; }
};

// The two orders must give different sequences to prove the sort. By code A1 precedes B2; by
// surname ARIAS (B2) precedes PEREZ (A1). The second run also shows that the file is replaced, not
// appended to.
TEST_F(BankFileTest, WritesTheMatchingWorkersInEachOrder) {
    ASSERT_TRUE(generate(rt::uiText<u8"Código">).asLogical());
    EXPECT_EQ(readFile(written()), "HBANCO DEMO|900123|N\r\nDA1|111\r\nDB2|222\r\nT");
    ASSERT_TRUE(generate("Apellido").asLogical());
    EXPECT_EQ(readFile(written()), "HBANCO DEMO|900123|N\r\nDB2|222\r\nDA1|111\r\nT");
    EXPECT_FALSE(std::filesystem::exists(folder() / "DEMO1" / "ABCDEFGH.123" / "nmCtfcx5.ntt"));
}

// With one worker the header call and the worker's call are both for A1. The flag must be absent
// in the first and present in the second, or T would come out right after H as well.
TEST_F(BankFileTest, AnOnlyWorkerSeesTheLastWorkerFlagOnItsOnlyCall) {
    zapRows("DEMO1\\NMCTATRA.DBF");
    worker("A1", "PEREZ", "20200101", "A", "D", "BANCO DEMO", "111");
    ASSERT_TRUE(generate(rt::uiText<u8"Código">).asLogical());
    EXPECT_EQ(readFile(written()), "HBANCO DEMO|900123|N\r\nDA1|111\r\nT");
}

// "&Generar" pressed twice in one dialog: both generations run in the dialog's frame.
Value generateTwiceInOneFrame(rt::Frame&) {
    // Script variables of the first run must not leak into the second, since both share this
    // frame. A leftover LHACEFILE would put a T after every line, and a LFIRSTLINE left false
    // would lose the header.
    app::reports::BankFileRequest request;
    request.fileName = kBankFile;
    bool first = app::reports::writeBankFile(request, nullptr);
    bool second = app::reports::writeBankFile(request, nullptr);
    return Value::logical(first && second);
}

TEST_F(BankFileTest, ASecondGenerationInTheSameDialogWritesTheWholeFileAgain) {
    static constexpr rt::NamedFunction kTwice[] = {{"BANKFILE_TEST_TWICE", generateTwiceInOneFrame}};
    // Registering the function lets it be called by name, so that it runs in a runtime frame of
    // its own.
    rt::defineApplication(kTwice);
    // One reply per run is enough here, as writeBankFile is called directly and the report
    // question that generate() answers is not expected.
    for (int i = 0; i < 2; ++i) port().answer(1);   // "Proceso finalizado con éxito", each time
    ASSERT_TRUE(call("BANKFILE_TEST_TWICE").asLogical());
    EXPECT_EQ(readFile(written()), "HBANCO DEMO|900123|N\r\nDA1|111\r\nDB2|222\r\nT");
}

// No worker has the bank NINGUNO, so the function returns false after a single message, and not
// even an empty file may appear.
TEST_F(BankFileTest, NothingToWriteIsToldAndNoFileIsMade) {
    setCompanyBank("NINGUNO");
    port().answer(1);
    Value aresp = Value::array({text("Apellido"), date("20260101"), date("20260115"), text("C:\\"), Value::logical(true)});
    EXPECT_FALSE(call("DISCOBANCO", {Value(), Value(), Value(), Value(), text("C:\\"), Value(), aresp, text(kBankFile)})
                     .asLogical());
    EXPECT_EQ(port().last().message, "No hay Cuentas de Trabajadores que coincidan con la de la Empresa");
    EXPECT_FALSE(std::filesystem::exists(written()));
}

TEST_F(BankFileTest, AnErrorAtTheSecondWorkerLeavesNoFileUnderTheBanksName) {
    // An earlier result is in place first, so the test can tell an untouched file from one that
    // was cut short or deleted.
    writeFile(written(), "el de ayer");
    // The header call and A1's call pass; at B2 the sum of a number and a text raises the error,
    // when lines have already been added.
    script({"IF(LFIRSTLINE, OTEXTFILE:Add(\"H\"), OTEXTFILE:Add(\"D\" + TRIM(NMCTATRA->CODTRA)))",
            "IF(TRIM(NMCTATRA->CODTRA) == \"B2\", 1 + \"x\", NIL)"});
    port().answer(app::ui::ErrorChoice::Exit);
    Value aresp = Value::array({text(rt::uiText<u8"Código">), date("20260101"), date("20260115"), text("C:\\"),
                                Value::logical(true)});
    // Choosing Exit in the error box ends the program through QuitSignal, which must travel out of
    // the call after the clean-up checked below.
    EXPECT_THROW(call("DISCOBANCO", {Value(), Value(), Value(), Value(), text("C:\\"), Value(), aresp, text(kBankFile)}),
                 rt::QuitSignal);
    EXPECT_EQ(readFile(written()), "el de ayer");
    for (const auto& e : std::filesystem::directory_iterator(folder() / "DEMO1"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_FALSE(std::filesystem::exists(folder() / "DEMO1" / "ABCDEFGH.123" / "nmCtfcx5.ntt"));
}

}  // namespace
