// The start-up's globals, the station's state file and the terminal's identity.
#include "app/shell/startup.h"

#include "app/shell/appstate.h"
#include "app/shell/terminal.h"
#include "runtime/error.h"
#include "runtime/library.h"
#include "runtime/symbols.h"
#include "runtime/lib/paths.h"
#include "runtime/memfile.h"
#include "runtime/ops.h"
#include "tests/app/app_fixture.h"
#include "tests/app/child_process.h"

namespace apptest {
namespace {

using rt::Value;

Value var(const char* name) { return rt::runtime().memvars.get(name); }

// The login belongs to another module: these tests start without it, through a stand-in.
class StartupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        login_ = rt::runtime().symbols.current("QVPAS");
        rt::runtime().symbols.bindNative("QVPAS", rt::answerNil);
    }
    void TearDown() override {
        // Restored before the base class tears down, while the runtime is still as the test used
        // it.
        rt::runtime().symbols.restore("QVPAS", login_);
        AppTest::TearDown();
    }

private:
    rt::Binding login_;
};

TEST_F(StartupTest, DeclaresTheGlobalsWithTheirInitialValues) {
    // The frame plays the part of VERUZ: ESTACION and CPROGRAM are its privates, visible to the
    // procedures called below and gone when the guard ends. MASTER shows the use of the station's
    // name: "MXT_" + "CAJA1" + ".MEM".
    rt::FrameGuard veruz("VERUZ", {});
    rt::runtime().memvars.declarePrivate("ESTACION", text("CAJA1"));
    rt::runtime().memvars.declarePrivate("CPROGRAM", text("CAJA1"));
    call("PUBLICWIN");
    call("AMBIENTE");
    call("PUBLICAR");
    EXPECT_EQ(var("MASTER").str(), "MXT_CAJA1.MEM");
    EXPECT_EQ(rt::send(var("OPSWUS"), "xg_Clave").str(), "");
    EXPECT_FALSE(rt::send(var("OAP1"), "lEndGauge").asLogical());
    EXPECT_EQ(rt::send(var("OAINF"), "nElEstado").asInt64(), 1);
    EXPECT_EQ(var("XG_CAMINO").str(), std::string(30, ' '));
    EXPECT_EQ(var("NCAMPCTATRB").asInt64(), 52);
    EXPECT_EQ(var("PATHINCLUDE").str(), "INCLUDES\\");
    ASSERT_NE(var("ABIERTA").arr(), nullptr);
    EXPECT_EQ(var("ABIERTA").arr()->size(), 15u);
    // The items count from 0 here, so 14 is the last of the fifteen.
    EXPECT_EQ(var("INDICES").arr()->items[14].str(), " ");
    EXPECT_EQ(var("TAPE").arr()->items[0].str(), std::string(20, ' '));
    // The number in the name is the picture's full width: five digits, the point and two decimals
    // make 8. In the same way PIC16 has 13 + 1 + 2, and TRAN20 reaches 20 by counting its four
    // commas.
    EXPECT_EQ(var("PIC8").str(), "99999.99");
    EXPECT_EQ(var("PIC16").str(), "9999999999999.99");
    EXPECT_EQ(var("TRAN20").str(), "9,999,999,999,999.99");
    EXPECT_EQ(var("G_TIPONOM").str(), "Q");
    EXPECT_TRUE(var("G_REDONDEO").asLogical());
    EXPECT_EQ(var("FECMAX").julian(), rt::julianFromYMD(2999, 1, 1));
    EXPECT_EQ(var("G_MESES").arr()->items[11].str(), "Diciembre");
    EXPECT_EQ(var("G_LIBREP").str(), "");   // LIBREP.MEM absent
    EXPECT_EQ(var("G_REPPATH").str(), "");  // CAMREP.MIX absent
    EXPECT_EQ(var("USER").str(), "");       // no terminal id anywhere
    EXPECT_TRUE(var("NMUSERS").isNil());
}

TEST_F(StartupTest, ProgramFolderFilesAreRestoredOnTop) {
    {
        // The private ends with this block, so the value read after PUBLICAR can only have come
        // from the file, not from a variable still in sight.
        rt::FrameGuard writer("WRITER", {});
        rt::runtime().memvars.declarePrivate("G_LIBREP", text("LIBRERIA\\"));
        rt::saveMemFile("LIBREP.MEM", "G_LIBREP");
    }
    rt::FrameGuard veruz("VERUZ", {});
    call("PUBLICAR");
    EXPECT_EQ(var("G_LIBREP").str(), "LIBRERIA\\");
}

TEST_F(StartupTest, TablePathsFollowTheCompanyFolder) {
    rt::runtime().memvars.declarePublic("G_CAMINO");
    // The folder carries its own closing backslash, as the expected paths are the folder and the
    // file name joined with nothing between. NMINFAD is the exception below: it stays without the
    // company folder.
    rt::runtime().memvars.assign("G_CAMINO", text("EMPRESA1\\"));
    call("NOMBNOM");
    EXPECT_EQ(var("NMCTATRA").str(), "EMPRESA1\\NMCTATRA.DBF");
    EXPECT_EQ(var("NMCTTRX1").str(), "EMPRESA1\\NMCTTRX1.CDX");
    EXPECT_EQ(var("NMDESDBT").str(), "EMPRESA1\\NMDESCRI.fpt");
    EXPECT_EQ(var("NMINFAD").str(), "NMINFAD.INI");
}

// VERUZ with a terminal id as its argument: the state file holds every text, number, date and
// logical then visible, and reads back.
TEST_F(StartupTest, StateFileOfTheStationRoundTrips) {
    call("VERUZ", {text("0ABCDEFGH123")});
    // The leading "0" is dropped, the next eight characters become the folder's name and the last
    // three its extension, with a backslash to close. The state file keeps the id whole in its
    // name.
    EXPECT_EQ(var("USER").str(), "ABCDEFGH.123\\");
    EXPECT_EQ(var("USERTERMIN").str(), "ABCDEFGH.123\\");
    EXPECT_EQ(rt::send(var("OAPEJEC"), "nLinEjec").asInt64(), 0);
    ASSERT_TRUE(std::filesystem::exists(folder() / "MXT_0ABCDEFGH123.MEM"));
    // Kept in a C++ string because the variables are wiped next, and the restored date must be
    // compared with the one saved.
    std::string today = var("G_FECHA").str();
    EXPECT_EQ(today.size(), 10u);   // dd-mm-yyyy

    // Everything is cleared first, so each value checked below must come out of the file. The
    // reader's frame is opened afterwards, to hold what the restore creates.
    rt::runtime().memvars.clearAll();
    rt::FrameGuard reader("READER", {});
    ASSERT_EQ(rt::restoreMemFile("MXT_0ABCDEFGH123.MEM"), rt::MemFileStatus::Ok);
    EXPECT_EQ(var("USER").str(), "ABCDEFGH.123\\");
    EXPECT_EQ(var("ESTACION").str(), "0ABCDEFGH123");
    EXPECT_EQ(var("G_FECHA").str(), today);
    EXPECT_EQ(var("G_TIPONOM").str(), "Q");
    EXPECT_EQ(var("G_REDONDO").asInt64(), 2);
    EXPECT_EQ(var("NCAMPCTATR").asInt64(), 52);   // names keep ten characters
    EXPECT_TRUE(var("G_REDONDEO").asLogical());
    EXPECT_TRUE(var("D_FECHA").isDate());
    EXPECT_EQ(var("FECNUL").julian(), 0);
    EXPECT_EQ(var("MENMENUV").str(), "");
    EXPECT_TRUE(var("OPSWUS").isNil());   // objects are not saved
    EXPECT_TRUE(var("G_MESES").isNil());  // nor arrays
}

TEST_F(StartupTest, WithoutArgumentTheStationIsZ) {
    call("VERUZ");
    EXPECT_TRUE(std::filesystem::exists(folder() / "MXT_Z.MEM"));
    // "Z" is not a twelve-character id, so there is no terminal folder to put in USER.
    EXPECT_EQ(var("USER").str(), "");
}

// --- one instance at a time ---

// Child job "instance|<name>": reports whether the instance could be claimed.
struct InstanceChild {
    // The constructor of the static object below runs before main, so a child does its job before
    // a test could start. Only a job beginning with "instance|" is taken; substr(9) skips those
    // nine characters and leaves the name, which the child needs since it shares no memory with
    // its parent.
    InstanceChild() {
        std::string job = childJob();
        if (job.rfind("instance|", 0) != 0) return;
        app::appState().instanceName = job.substr(9);
        childReport(app::claimSingleInstance() ? "T" : "F");
    }
} instanceChild;

TEST_F(StartupTest, SecondInstanceIsRefused) {
    std::string job = "instance|" + app::appState().instanceName;
    // The first child proves that the name is free, and its claim ends with its process. Only then
    // does this process claim it and keep it, so that the second child meets a holder that is
    // still running.
    EXPECT_EQ(runChild(job), "T");   // nobody holds it
    ASSERT_TRUE(app::claimSingleInstance());
#ifdef _WIN32
    EXPECT_EQ(runChild(job), "F");
#else
    EXPECT_EQ(runChild(job), "T");   // only Windows keeps one instance
#endif
}

// --- terminal id ---

TEST(TerminalFolder, TwelveCharacterIdsOnly) {
    // Twelve characters split as "0", "ABCDEFGH" and "123". With eleven, or none, the answer is
    // empty rather than a shortened folder.
    EXPECT_EQ(app::terminalFolder("0ABCDEFGH123"), "ABCDEFGH.123\\");
    EXPECT_EQ(app::terminalFolder("0ABCDEFGH12"), "");
    EXPECT_EQ(app::terminalFolder(""), "");
}

class TerminalTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Drive roots are settings of the whole process, and bootRoot() changes one. Saving it
        // here lets TearDown restore it whether or not the test called bootRoot().
        savedRoot_ = rt::paths::driveRoot(rt::paths::currentDrive());
    }
    void TearDown() override {
        rt::paths::setDriveRoot(rt::paths::currentDrive(), savedRoot_);
        AppTest::TearDown();
    }
    // The boot drive's root: a folder of the test's own (POSIX).
    std::filesystem::path bootRoot() {
        std::filesystem::path root = folder() / "bootdrive";
        std::filesystem::create_directories(root);
        rt::paths::setDriveRoot(rt::paths::currentDrive(), root.string());
        return root;
    }
    // SETTERMINAL takes no parameter: it finds the argument in CPROGRAM, a private of the frame
    // opened here. The frame ends with each call, so one call's argument cannot reach the next.
    std::string terminal(const std::string& argument) {
        rt::FrameGuard veruz("VERUZ", {});
        rt::runtime().memvars.declarePrivate("CPROGRAM", text(argument));
        return call("SETTERMINAL").str();
    }

private:
    std::string savedRoot_;
};

TEST_F(TerminalTest, ProgramFolderIniAndTheArgument) {
    writeFile(folder() / "Tarvel.INI", "[main]\r\nKsr=0PROGRAMF001\r\nWkSabado=.T.\r\n");
    // The argument is tried before the ini, and one that is not twelve characters starting with
    // "0" is passed over in silence: "0SHORT" gives the ini's id, just as an empty argument does.
    EXPECT_EQ(terminal(""), "0PROGRAMF001");
    EXPECT_TRUE(rt::runtime().memvars.get("OINI").isObject());
    EXPECT_EQ(terminal("0ARGUMENT123"), "0ARGUMENT123");
    EXPECT_EQ(terminal("1ARGUMENT123"), "0PROGRAMF001");   // must start with "0"
    EXPECT_EQ(terminal("0SHORT"), "0PROGRAMF001");
    std::filesystem::remove(folder() / "Tarvel.INI");
    std::string missing = terminal("");
    EXPECT_EQ(missing.find_first_not_of(' '), std::string::npos) << missing;   // the key's default " "
}

TEST_F(TerminalTest, WorkingWeekFromTheIni) {
    writeFile(folder() / "Tarvel.INI", "[main]\r\nKsr=0PROGRAMF001\r\nWkSabado=.T.\r\n");
    // Called for its effect, not its answer: it leaves the ini object in OINI, as the test above
    // checks.
    terminal("");
    rt::runtime().memvars.declarePublic("LWKSABADO");   // .F.
    app::readWorkingWeek();
    EXPECT_TRUE(var("LWKSABADO").asLogical());
    // The file is written again without the key while the variable is still true, so a missing key
    // read as .F. would show here.
    writeFile(folder() / "Tarvel.INI", "[main]\r\nKsr=0PROGRAMF001\r\n");
    app::readWorkingWeek();
    EXPECT_TRUE(var("LWKSABADO").asLogical());   // no key: unchanged
}

#ifndef _WIN32
TEST_F(TerminalTest, BootDriveIniComesFirst) {
    std::filesystem::path root = bootRoot();
    std::filesystem::current_path(root);   // the program folder lies on the boot drive
    std::filesystem::create_directories(root / "prog");
    std::filesystem::current_path(root / "prog");
    // Both folders get an ini with an id of its own, so the answer tells which of the two was
    // used.
    writeFile(root / "prog" / "Tarvel.INI", "[main]\r\nKsr=0PROGRAMF001\r\n");
    writeFile(root / "Tarvel.INI", "[main]\r\nKsr=0BOOTDRIV001\r\n");
    EXPECT_EQ(terminal(""), "0BOOTDRIV001");
}

TEST_F(TerminalTest, RefusedIdOnTheBootDriveEndsTheProgram) {
    std::filesystem::path root = bootRoot();
    // Unlike a refused argument, a refused id on the boot drive does not fall back to another
    // source. This one starts with "7" where "0" is required, and the program ends with a message
    // and exit code 1.
    writeFile(root / "Tarvel.INI", "[main]\r\nKsr= 7xfwnvmea368 \r\n");
    EXPECT_THROW(terminal(""), rt::QuitSignal);
    EXPECT_EQ(rt::runtime().exitCode, 1);
    EXPECT_EQ(port().last().message, "Error en las Identificaciones de Red");
    EXPECT_EQ(port().last().buttons, std::vector<std::string>{"&Aceptar"});
}
#endif

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Without the login or the main window the start stops with a clear message and exit code 1,
// and never goes on as if the step had run.
TEST_F(StartupTest, AMissingStepOfTheStartEndsTheProgramSaying) {
    const std::string instance = app::appState().instanceName;
    for (const char* step : {"QVPAS", "INICIAL"}) {
        // Each start claims an instance of its own: the first keeps its claim to the end.
        app::appState().instanceName = instance + "-" + step;
        rt::Binding saved = rt::runtime().symbols.current(step);
        rt::runtime().symbols.restore(step, rt::Binding{});
        // Set to 0 in each round, so that the 1 checked below is this start's and not left by the
        // one before.
        rt::runtime().exitCode = 0;
        EXPECT_THROW(call("VERUZ"), rt::QuitSignal) << step;
        EXPECT_EQ(rt::runtime().exitCode, 1) << step;
        ASSERT_FALSE(port().shown().empty()) << step;
        // The message must name the step that is missing, not merely report that the start failed.
        EXPECT_NE(port().last().message.find(step), std::string::npos) << port().last().message;
        rt::runtime().symbols.restore(step, saved);
    }
}

}  // namespace
}  // namespace apptest
