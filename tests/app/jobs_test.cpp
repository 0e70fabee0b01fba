// The maintenance jobs over a demo program folder: reindex, general maintenance, deleting the
// monthly variations and the diskette backup of the payroll history.
#include <set>

#include "app/shell/appstate.h"
#include "app/shell/historybackup.h"
#include "app/shell/reindex.h"
#include "app/shell/semaphore.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/uitext.h"
#include "tests/app/child_process.h"
#include "tests/app/demo_fixture.h"
#include "tests/app/diskette_drive.h"

namespace apptest {
namespace {

using rt::Value;
namespace fs = std::filesystem;

const char* kBusy = rt::uiText<u8"Por favor reintente más tarde.\nEn el momento hay Usuarios usando el Sistema.">;

// Child job "holdshared|<folder>|<table>": another terminal keeps the table open (shared)
// until the file "release" appears.
struct SharedHolderChild {
    SharedHolderChild() {
        std::string job = childJob();
        if (job.rfind("holdshared|", 0) != 0) return;
        size_t bar = job.find('|', 11);
        fs::current_path(job.substr(11, bar - 11));
        bool opened = rt::runtime()
                          .call("DBUSEAREA", {Value::logical(true), Value(), text(job.substr(bar + 1)), text("H"),
                                              Value::logical(true)})
                          .asLogical();
        announceFile("ready", opened ? "1" : "0");
        waitForFile("release");
        childReport("done");
    }
} sharedHolderChild;

class JobsTest : public DemoFolderTest {
protected:
    void anotherTerminalWorks() {
        addRow("DEMO1\\NMUSERS.DBF", {{"TERMINAL", text("OTRAPC01.001")}, {"ACTIVO", text("S")}});
    }
    bool asked(const std::string& title) {
        for (const app::ui::Shown& s : dynamic_cast<app::ui::ScriptedPort&>(app::ui::port()).shown())
            if (s.title == title || s.message == title) return true;
        return false;
    }
};

// The reindex asks first and checks neither the other terminals nor the semaphore: with
// another terminal working and the semaphore held it still asks, and runs on "Si".
TEST_F(JobsTest, ReindexAsksFirstAndChecksNeitherTerminalsNorTheSemaphore) {
    anotherTerminalWorks();
    const int64_t held = app::semLock();
    ASSERT_GE(held, 0);
    port().answer(2);   // "No"
    const size_t before = port().shown().size();
    EXPECT_FALSE(call("SOLOINDEX").asLogical());
    ASSERT_EQ(port().shown().size(), before + 1);   // the question alone
    EXPECT_EQ(port().shown()[before].message, "Seguro desea reindexar ?");
    EXPECT_EQ(port().shown()[before].title, "Proceso de reindexado");
    EXPECT_FALSE(shownMessage(kBusy));
    fs::remove(folder() / "DEMO1" / "NMCTTRX1.CDX");
    fs::remove(folder() / "PRUEBA" / "CreaFic.rpu");
    port().answer(1).answer(1);
    EXPECT_TRUE(call("SOLOINDEX").asLogical());
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMCTTRX1.CDX"));
    EXPECT_FALSE(shownMessage(kBusy));
    EXPECT_FALSE(app::semStatus());   // still held by its owner
    app::semUnlock(held);
}

TEST_F(JobsTest, ReindexRebuildsEveryBag) {
    fs::remove(folder() / "DEMO1" / "NMCTTRX1.CDX");
    fs::remove(folder() / "DEMO1" / "NMPRESTX.CDX");
    // Without the program folder's script the optional bags are built here, not by a runner.
    fs::remove(folder() / "PRUEBA" / "CreaFic.rpu");
    port().answer(1);
    EXPECT_TRUE(call("SOLOINDEX").asLogical());
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMCTTRX1.CDX"));
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMPRESTX.CDX"));
    // The employees' order works.
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCTATRA.DBF"), text("T"), Value::logical(true)});
    call("ORDLISTADD", {text("DEMO1\\NMCTTRX1.CDX")});
    EXPECT_TRUE(call("DBSEEK", {text("E000002")}).asLogical());
    call("DBCLOSEAREA");
}

TEST_F(JobsTest, ReindexStopsAtATableInUseElsewhere) {
    RunningChild holder("holdshared|" + folder().string() + "|DEMO1\\NMCONCEP.DBF");
    ASSERT_EQ(holder.announced((folder() / "ready").string()), "1");
    port().answer(1);
    bool done = call("SOLOINDEX").asLogical();
    std::ofstream(folder() / "release") << "1";
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_FALSE(done);
    EXPECT_EQ(port().last().message, rt::uiText<u8"No se pudo reindexar NMCONCEP.DBF:\nel fichero está en uso en otra terminal.">);
}

TEST_F(JobsTest, GeneralMaintenanceIsRefusedWhileAnotherTerminalWorks) {
    anotherTerminalWorks();
    port().answer(0);   // the company pick
    EXPECT_FALSE(call("NOM0505").asLogical());
    EXPECT_TRUE(shownMessage(kBusy));
    EXPECT_FALSE(asked("Proceder con Automantenimiento General ?"));
}

TEST_F(JobsTest, GeneralMaintenanceKeepsEveryEmployee) {
    // Pick, go on, the four jobs' messages, the closing message and the pick again.
    port().answer(0).answer(1).answer(1).answer(1).answer(1).answer(1).answer(0);
    EXPECT_TRUE(call("NOM0505").asLogical());
    EXPECT_EQ(rowsOf("DEMO1\\NMCTATRA.DBF"), 3);
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMCTTRX2.CDX"));
    EXPECT_TRUE(app::semStatus());
    EXPECT_TRUE(shownMessage("Por favor seleccione una empresa para continuar."));
}

TEST_F(JobsTest, MonthlyVariationsAreDeletedAndTheirBagRebuilt) {
    addRow("DEMO1\\NMTRATRA.DBF", {{"CODTRA", text("1001")}, {"CODCON", text("A01")}});
    port().answer(1);
    EXPECT_TRUE(call("NOM0503").asLogical());
    EXPECT_EQ(rowsOf("DEMO1\\NMTRATRA.DBF"), 0);
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMTRTRX1.CDX"));
}

// A diskette drive: the diskette folder shows the diskette whose number the last "Coloque el
// disco" asked for; each diskette keeps its own files.
class DrivePort : public app::ui::ScriptedPort {
    DisketteDrive disc_;

public:
    DrivePort(fs::path drive, fs::path shelf) : disc_(std::move(drive), std::move(shelf)) {}
    int choose(const app::ui::Choice& c) override {
        const std::string ask = "Coloque el disco No. (";
        if (c.message.rfind(ask, 0) == 0) disc_.insert(std::stoi(c.message.substr(ask.size())));
        return ScriptedPort::choose(c);
    }
    std::set<int>& lost = disc_.lost;   // diskettes that come out empty
};

class HistoryBackupTest : public JobsTest {
protected:
    void SetUp() override {
        JobsTest::SetUp();
        auto drive = std::make_unique<DrivePort>(folder() / "DISKETTE", folder() / "SHELF");
        drive_ = drive.get();
        fixturePort_ = app::ui::installPort(std::move(drive));
        fs::create_directories(folder() / "DISKETTE");
        app::appState().disketteFolder = "DISKETTE\\";
        // Three employees times two concepts over two fortnights; four rows per diskette.
        for (const char* from : {"0101", "0116"})
            for (const char* who : {"1001", "1002", "1003"})
                for (const char* what : {"A01", "D01"})
                    addRow("DEMO1\\NMHISTRA.DBF", {{"CODTRA", text(who)}, {"CODCON", text(what)}, {"DESDE", day(from)},
                                                   {"HASTA", day(std::string(from) == "0101" ? "0115" : "0131")},
                                                   {"VALOR", num(1000)}});
        app::setPublic("ULTDESDE", day("0116"));
        app::setPublic("ULTHASTA", day("0131"));
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMHISTRA.DBF"), text("H"), Value::logical(true)});
        app::appState().disketteBytes = call("HEADER").asInt64() + 4 * call("RECSIZE").asInt64();
        call("DBCLOSEAREA");
    }
    void TearDown() override {
        app::appState().disketteFolder = "A:\\";
        app::appState().disketteBytes = 1200000;
        app::ui::installPort(std::move(fixturePort_));
        JobsTest::TearDown();
    }
    DrivePort& drive() { return *drive_; }
    // Range accepted, "Serán requeridos", yes, then one "Coloque" per diskette.
    void backUp() {
        drive().answer(1).answer(1).answer(1).answer(1).answer(1);
        ASSERT_TRUE(call("NOM0504", {text("1")}).asLogical());
    }
    DrivePort* drive_ = nullptr;
    std::unique_ptr<app::ui::Port> fixturePort_;
};

TEST_F(HistoryBackupTest, BackupSpreadsTheRangeOverDisketsAndKeepsTheHistory) {
    backUp();
    EXPECT_TRUE(shownMessage(rt::uiText<u8"Serán requeridos (2) disco(s) formateado(s)">));
    EXPECT_EQ(rowsOf("DEMO1\\NMHISTRA.DBF"), 12);
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMRESPAL.DBF"), text("R"), Value::logical(true)});
    EXPECT_EQ(call("RECCOUNT").asInt64(), 1);
    EXPECT_EQ(call("FIELDGET", {call("FIELDPOS", {text("DISCOS")})}).asInt64(), 2);
    call("DBCLOSEAREA");
}

TEST_F(HistoryBackupTest, RestoreOverTwoDiskettesKeepsTheRowsOfBoth) {
    backUp();
    // The range's rows are lost meanwhile.
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMHISTRA.DBF"), text("H"), Value::logical(false)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        if (call("FIELDGET", {call("FIELDPOS", {text("DESDE")})}).julian() == day("0116").julian()) call("DBDELETE");
    call("__DBPACK");
    call("DBCLOSEAREA");
    ASSERT_EQ(rowsOf("DEMO1\\NMHISTRA.DBF"), 6);
    drive().answer(1).answer(1).answer(1).answer(1);   // range, yes, two diskettes
    EXPECT_TRUE(call("NOM0504", {text("2")}).asLogical());
    EXPECT_EQ(rowsOf("DEMO1\\NMHISTRA.DBF"), 12);
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMHITRX1.CDX"));
}

TEST_F(HistoryBackupTest, RestoreWithAnEmptyDisketteLeavesTheHistoryAlone) {
    backUp();
    drive().lost.insert(2);
    // Range, yes, diskette 1, diskette 2 (empty), no retry.
    drive().answer(1).answer(1).answer(1).answer(1).answer(2);
    EXPECT_FALSE(call("NOM0504", {text("2")}).asLogical());
    EXPECT_TRUE(shownMessage(rt::uiText<u8"Disco no contiene información de respaldo. ¿ Reintentar ?">));
    EXPECT_EQ(rowsOf("DEMO1\\NMHISTRA.DBF"), 12);
    EXPECT_FALSE(fs::exists(folder() / "DEMO1" / "HISRES_Z.DBF"));
}

TEST(DisketteSpace, FilesTakeWholeBlocks) {
    EXPECT_EQ(app::bytesOnDisk(1, 4096), 4096);
    EXPECT_EQ(app::bytesOnDisk(4096, 4096), 4096);
    EXPECT_EQ(app::bytesOnDisk(4097, 512), 4608);
    EXPECT_EQ(app::bytesOnDisk(700, 0), 700);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The script the program folder keeps for the optional tables' bags builds them line by line
// as the script runner runs it: one expression a line.
TEST_F(JobsTest, OptionalBagsScriptBuildsTheBags) {
    for (const char* bag : {"nmTurnos.cdx", "NMPRESTX.CDX"}) fs::remove(folder() / "DEMO1" / bag);
    std::string script = app::optionalBagsScript();
    for (size_t at = 0, end; at < script.size(); at = end + 2) {
        end = script.find("\r\n", at);
        rt::evalText(script.substr(at, end - at));
    }
    EXPECT_EQ(call("SELECT", {text("EL_FILE")}).asInt64(), 0);
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\nmTurnos.dbf"), text("T"), Value::logical(true)});
    call("ORDLISTADD", {text("DEMO1\\nmTurnos.cdx")});
    EXPECT_EQ(call("ORDCOUNT").asInt64(), 2);
    EXPECT_EQ(call("ORDFOR", {num(2)}).str(), "!EMPTY(TIPO)");
    call("DBCLOSEAREA");
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMPRESTX.CDX"));
}

}  // namespace
}  // namespace apptest
