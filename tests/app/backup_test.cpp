// A company's backup and restore: the masks, the archive to a folder and over diskettes, the
// restore's checks of the archive, the register row the archive carries, the terminals check
// and the semaphore held meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "app/shell/appstate.h"
#include "app/shell/backup.h"
#include "app/shell/backupfiles.h"
#include "app/shell/backupmedia.h"
#include "app/shell/screens.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/zip.h"
#include "tests/app/demo_fixture.h"
#include "tests/app/diskette_drive.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using app::BackupJob;
using rt::Value;

// Runs company backups and restores in a scratch folder and compares the files, archives, register
// rows and messages they leave. BackupTest installs a FakeBackupScreen that plays the operator:
// backUpTo and restoreFrom set its answers and start the job, which comes back through the
// screen's methods to pick a company, confirm and run the work. Messages are read from the
// installed ScriptedPort. The diskette tests swap in a port of their own and change the drive's
// folder or size, then put these back before their final checks, because a failing ASSERT leaves
// the test at once.
class BackupMasks : public AppTest {};

TEST_F(BackupMasks, IncludesFirstThenExcludesWithTheNamesNeverExcludedOrTaken) {
    fs::create_directories("EMP/SUB");
    // The names mix upper and lower case on purpose, while the paths expected below are all in
    // upper case.
    for (const char* f : {"EMP/a.dbf", "EMP/B.CDX", "EMP/notes.txt", "EMP/SUB/c.dbf", "EMP/BUFTAB1.DBF", "EMP/QVDAACOB.DBF",
                          "EMP/LXBACKUP.CDX", "EMP/LXBACKUP.TMP", "EMP/QVSemaph"})
        writeFile(f, "12345");
    // Mixes CRLF and LF ends, an empty line, lower case and includes placed after excludes. A
    // leading dash marks an exclude and is dropped from the stored mask.
    app::backup::Masks m = app::backup::parseMasks("*.DBF\r\n*.cdx\n\n-BUF*.DBF\r\n-QV*\r\n*\r\n-*.TXT");
    EXPECT_EQ(m.include, (std::vector<std::string>{"*.DBF", "*.CDX", "*"}));
    EXPECT_EQ(m.exclude, (std::vector<std::string>{"BUF*.DBF", "QV*", "*.TXT"}));
    std::vector<std::string> paths;
    for (const auto& f : app::backup::chooseFiles("EMP", m)) paths.push_back(f.path);
    // notes.txt falls to *.TXT and BUFTAB1.DBF to BUF*.DBF, but QVDAACOB.DBF stays although QV*
    // matches it. LXBACKUP.CDX matches *.CDX and no exclude, yet is left out. The vectors are
    // compared in order, so the sequence counts too.
    EXPECT_EQ(paths, (std::vector<std::string>{"EMP\\A.DBF", "EMP\\B.CDX", "EMP\\QVDAACOB.DBF", "EMP\\SUB\\C.DBF"}));
}

TEST(BackupNames, ListLinesPiecesAndDestinations) {
    // The path has 18 characters and 27 blanks follow, so the bracket opens after 45 columns.
    // Inside it the size takes 11 places, right-aligned: two blanks and the nine characters of
    // 1,234,567.
    EXPECT_EQ(app::backup::listLine({"DEMO1\\NMCTATRA.DBF", 1234567}),
              "DEMO1\\NMCTATRA.DBF" + std::string(27, ' ') + "[  1,234,567]");
    struct Piece {
        int n;
        // The piece number is one character, which keeps the extension at three: digits up to 9,
        // then letters, so 10 gives PKA and 11 gives PKB.
        const char* name;
    } pieces[] = {{1, "A:\\DEMO1.PK1"}, {3, "A:\\DEMO1.PK3"}, {9, "A:\\DEMO1.PK9"}, {10, "A:\\DEMO1.PKA"}, {11, "A:\\DEMO1.PKB"}};
    for (const Piece& p : pieces) EXPECT_EQ(app::backup::pieceName("A:\\", "DEMO1", p.n), p.name);
    struct Target {
        const char* destination;
        const char* path;
    } targets[] = {{"C:\\COPIAS", "C:\\COPIAS\\DEMO1.PK1"}, {"C:", "C:DEMO1.PK1"}, {"C:\\", "C:\\DEMO1.PK1"},
                   {"D:\\COPIAS\\", "D:\\COPIAS\\DEMO1.PK1"}};
    for (const Target& t : targets) EXPECT_EQ(app::backup::folderTarget(t.destination, "DEMO1"), t.path);
    // The drive letter counts in either case, with or without the backslash.
    EXPECT_TRUE(app::backup::onDiskette("a:"));
    EXPECT_TRUE(app::backup::onDiskette("B:\\"));
    EXPECT_FALSE(app::backup::onDiskette("C:\\COPIAS"));
}

// The operator's side of the backup screens: the company (or a new one), the destination and
// the origin typed, every job's work run to its end.
class FakeBackupScreen : public app::BackupScreen {
public:
    // Hands the job's progress to the screen: labels are kept for the test, and each jobMeter call
    // runs duringWork, which lets a test look at the disk while the job is under way.
    struct Recorder : app::JobProgress {
        explicit Recorder(FakeBackupScreen& s) : s_(s) {}
        void label(const std::string& text) override { s_.labels.push_back(text); }
        void fileMeter(int64_t, int64_t) override {}
        void jobMeter(int64_t, int64_t) override {
            if (s_.duringWork) s_.duringWork();
        }
        FakeBackupScreen& s_;
    };
    std::string company = "DEMO1";
    bool pickNew = false;
    // An empty destination or origin accepts what the form proposes.
    std::string destination, origin, archive;
    std::vector<std::string> labels, pickTitles;
    app::BackupSummaryForm summary;
    std::string proposedOrigin;
    // May stay empty, in which case the meter calls do nothing.
    std::function<void()> duringWork;

    bool pickCompany(app::CompanyPickForm& f) override {
        pickTitles.push_back(f.title);
        f.chosenNew = pickNew;
        // The second column of a row is compared with the company. If no row matches, f.row keeps
        // the value it came with.
        for (size_t i = 0; i < f.rows.size(); ++i)
            if (f.rows[i][1] == company) f.row = static_cast<int>(i);
        return true;
    }
    bool confirmBackup(const app::BackupSummaryForm& f) override {
        // A copy is kept so that the test can check the form after the job has ended.
        summary = f;
        return true;
    }
    // The work runs to its end inside this call, so the Recorder on the stack outlives its use.
    // Save and restore do the same.
    bool compress(app::CompressForm&, const app::JobWork& work) override {
        Recorder r(*this);
        return work(r);
    }
    bool save(app::SaveForm& f, const app::SaveWork& work) override {
        Recorder r(*this);
        return work(destination.empty() ? f.destination : destination, r);
    }
    bool chooseOrigin(app::OriginForm& f) override {
        // The proposal is noted before the typed origin replaces it, so a test can check both.
        proposedOrigin = f.origin;
        if (!origin.empty()) f.origin = origin;
        return true;
    }
    bool restore(app::RestoreForm&, const app::JobWork& work) override {
        Recorder r(*this);
        return work(r);
    }
    std::string pickArchive(const std::string&) override { return archive; }
};

class BackupTest : public DemoFolderTest {
protected:
    void SetUp() override {
        // The base comes first: it prepares the folder and the port that the rest builds on.
        DemoFolderTest::SetUp();
        auto s = std::make_unique<FakeBackupScreen>();
        screen_ = s.get();
        app::ui::installScreen<app::BackupScreen>(std::move(s));
        // No pause between diskette steps, so the tests do not wait. TearDown sets 2000 again.
        app::appState().diskettePauseMs = 0;
    }
    void TearDown() override {
        // Takes the fake out, so screen() must not be used from here on.
        app::ui::installScreen<app::BackupScreen>(nullptr);
        app::appState().diskettePauseMs = 2000;
        DemoFolderTest::TearDown();
    }
    FakeBackupScreen& screen() { return *screen_; }

    // The company folder's files, relative paths in upper case, with their bytes.
    std::map<std::string, std::string> filesOf(const fs::path& folder) {
        // A map sorted by path makes two folders comparable with ==, whatever order the directory
        // walk gives.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            std::string rel = fs::relative(e.path(), folder).generic_string();
            // Upper case lets a restored file match its original even if the case of its name
            // changed. The cast to unsigned char is needed because toupper is undefined for
            // negative values.
            for (char& c : rel) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (rel == "QVSEMAPH") continue;   // the jobs' own lock
            out[rel] = readFile(e.path());
        }
        return out;
    }
    // Goes through the whole backup with the fake screen's current company. An empty destination
    // keeps the proposed one.
    bool backUpTo(const std::string& destination) {
        screen().destination = destination;
        return app::backupCompany(app::BackupOptions{});
    }
    // An empty origin keeps the one the form proposes, which the register test uses.
    bool restoreFrom(const std::string& origin) {
        screen().origin = origin;
        return app::restoreCompany(app::RestoreOptions{});
    }
    void removeRegisterRow(const std::string& folder) {
        // Opened in a new work area and not shared, because packing a table needs exclusive use.
        call("DBUSEAREA", {Value::logical(true), Value(), text("NMCOM.NOM"), text("R"), Value::logical(false)});
        // TRIM removes the blanks that pad the field, without which a short folder name would not
        // compare equal.
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (call("TRIM", {call("FIELDGET", {call("FIELDPOS", {text("CAMINO")})})}).str() == folder) call("DBDELETE");
        // DBDELETE only marks the row. The pack removes it from the table, so later row counts do
        // not include it.
        call("__DBPACK");
        call("DBCLOSEAREA");
    }
    std::vector<std::string> entriesOf(const std::string& archive) {
        std::vector<rt::zip::EntryInfo> entries;
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_FALSE(rt::zip::listEntries(archive, entries).failed());
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e.name);
        return names;
    }
    // Asks the port installed at the moment, not the fixture's own, so it also works while a
    // diskette test has its port in place. The cast throws if that port is not a ScriptedPort.
    bool shownContaining(const std::string& part) const {
        for (const app::ui::Shown& s : dynamic_cast<app::ui::ScriptedPort&>(app::ui::port()).shown())
            if (s.message.find(part) != std::string::npos) return true;
        return false;
    }

    // An archive named after the company whose entries are given: each entry holds a few bytes.
    static void craftArchive(const std::string& archive, const std::vector<std::string>& names) {
        writeFile("PAYLOAD.TXT", "gotcha");
        // The zip writer takes no hostile name: a placeholder of the same length is written and
        // its bytes are replaced afterwards, in the entry's header and in the directory alike.
        std::vector<std::pair<std::string, std::string>> swaps;
        fs::remove(rt::paths::resolve(archive));   // the writer adds to an archive already there
        {
            rt::zip::Writer w;
            ASSERT_FALSE(w.open(archive).failed());
            for (size_t i = 0; i < names.size(); ++i) {
                // P, the index and enough Qs to reach the length of the real name: DEMO1/QVSemaph
                // has 14 characters, so at index 0 it becomes P0 and twelve Qs. The index keeps
                // the placeholders distinct. A name must be at least as long as P and its index,
                // or the count of Qs would wrap round.
                std::string placeholder = "P" + std::to_string(i) + std::string(names[i].size() - 1 - std::to_string(i).size(), 'Q');
                ASSERT_FALSE(w.add("PAYLOAD.TXT", placeholder).failed());
                swaps.emplace_back(placeholder, names[i]);
            }
            // Closing writes the zip directory, so it has to come before the bytes are read back.
            ASSERT_FALSE(w.close().failed());
        }
        std::string bytes = readFile(rt::paths::resolve(archive));
        // Equal lengths leave every offset and length field in the archive valid, and the checksum
        // covers an entry's data, not its name.
        for (const auto& [from, to] : swaps)
            for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) bytes.replace(at, from.size(), to);
        writeFile(rt::paths::resolve(archive), bytes);
    }

    // Not owned: the installed screen belongs to the application until TearDown removes it.
    FakeBackupScreen* screen_ = nullptr;
};

TEST_F(BackupTest, BackupToAFolderThenRestoreElsewhereGivesEqualFiles) {
    fs::create_directories(folder() / "COPIAS");
    ASSERT_TRUE(backUpTo("COPIAS"));
    EXPECT_EQ(screen().pickTitles.back(), "ZIP Kestrune  -  Seleccione Empresa a Respaldar");
    EXPECT_TRUE(shownMessage("Copia terminada. Ficheros respaldados en COPIAS\\DEMO1.PK1"));
    // The archive is also left in the current folder, and the copy at the destination must equal
    // it byte for byte.
    EXPECT_EQ(readFile(folder() / "COPIAS" / "DEMO1.PK1"), readFile(folder() / "DEMO1.PK1"));
    EXPECT_FALSE(fs::exists(folder() / "DEMO1" / "LXBACKUP.TMP"));
    EXPECT_GT(screen().summary.files, 20);
    // Taken before the folder is moved away, as the measure for the restored files.
    std::map<std::string, std::string> before = filesOf(folder() / "DEMO1");

    // With the folder renamed, the files compared below can only come from the archive.
    fs::rename(folder() / "DEMO1", folder() / "ORIGINAL");
    ASSERT_TRUE(restoreFrom("COPIAS\\DEMO1.PK1"));
    EXPECT_EQ(screen().pickTitles.back(), "ZIP Kestrune  -  Seleccione Empresa a Restaurar");
    // The form proposes drive A. The fake then replaces that with the COPIAS path.
    EXPECT_EQ(screen().proposedOrigin, "A:\\DEMO1.PK1");
    EXPECT_EQ(filesOf(folder() / "DEMO1"), before);
    EXPECT_TRUE(shownContaining("ANTES DE INGRESAR A LA EMPRESA QUE RESTAURO."));
}

TEST_F(BackupTest, InfoEmpGoesInWhateverTheMasksAndRebuildsALostRegisterRow) {
    // These masks leave INFOEMP.MEM out twice over: no include matches it and *.MEM excludes it.
    writeFile(folder() / "BACKUP.LST", "*.DBF\r\n-*.MEM\r\n");
    fs::create_directories(folder() / "COPIAS");
    ASSERT_TRUE(backUpTo("COPIAS"));
    std::vector<std::string> names = entriesOf("DEMO1.PK1");
    EXPECT_NE(std::find(names.begin(), names.end(), "DEMO1/INFOEMP.MEM"), names.end());
    // Counts the entries whose name does not start with DEMO1/. None may lie outside the company's
    // folder.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("DEMO1/", 0) != 0; }), 0);
    // Kept before the row is deleted, to compare with the row that the restore rebuilds.
    std::string name = lookup("NMCOM.NOM", "CAMINO", "DEMO1", "EMPRESA").str();

    removeRegisterRow("DEMO1");
    fs::remove_all(folder() / "DEMO1");
    ASSERT_TRUE(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "EMPRESA").isNil());
    // The company is no longer in the register, so the fake chooses a new one and supplies the
    // archive through pickArchive.
    screen().pickNew = true;
    screen().archive = "COPIAS\\DEMO1.PK1";
    // The empty origin leaves the form's proposal, which must be the archive just picked.
    ASSERT_TRUE(restoreFrom(""));
    EXPECT_EQ(screen().proposedOrigin, "COPIAS\\DEMO1.PK1");
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "EMPRESA").str(), name);
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "TIPO_NOM").str(), "Q");
    // RESTNMCOM again adds nothing: the register names the folder now.
    call("RESTNMCOM");
    // A third row would mean that the second call had added the company again.
    EXPECT_EQ(rowsOf("NMCOM.NOM"), 2);
}

TEST_F(BackupTest, AnArchiveLeavingTheCompanyFolderIsRefusedWholeWithNothingWritten) {
    // Four of the lists begin with an acceptable entry, so a restore that wrote files until it met
    // the bad name would change DEMO1 and show up in the comparison. The names leave by a
    // backslash, by dots inside the path, into another company and into the root. The last one is
    // the semaphore itself.
    const std::vector<std::string> hostile[] = {{"DEMO1/NMCTATRA.DBF", "..\\SACLAVES.ORG"},
                                                {"DEMO1/NMCTATRA.DBF", "DEMO1/../SACLAVES.ORG"},
                                                {"DEMO1/NMCTATRA.DBF", "DEMO2/NMCTATRA.DBF"},
                                                {"DEMO1/NMCTATRA.DBF", "SACLAVES.ORG"},
                                                {"DEMO1/QVSemaph"}};
    fs::create_directories(folder() / "COPIAS");
    std::string operators = readFile(folder() / "SACLAVES.ORG");
    // Both companies are recorded, since one of the lists aims at DEMO2.
    std::map<std::string, std::string> demo1 = filesOf(folder() / "DEMO1"), demo2 = filesOf(folder() / "DEMO2");
    for (const auto& names : hostile) {
        SCOPED_TRACE(names.back());
        craftArchive("COPIAS\\DEMO1.PK1", names);
        EXPECT_FALSE(restoreFrom("COPIAS\\DEMO1.PK1"));
        EXPECT_TRUE(shownContaining("No se ha restaurado nada."));
        EXPECT_EQ(readFile(folder() / "SACLAVES.ORG"), operators);
        EXPECT_EQ(filesOf(folder() / "DEMO1"), demo1);
        EXPECT_EQ(filesOf(folder() / "DEMO2"), demo2);
        // Taken from the scratch folder, ..\SACLAVES.ORG would land in its parent.
        EXPECT_FALSE(fs::exists(folder().parent_path() / "SACLAVES.ORG"));
    }
    // A damaged archive: refused whole too.
    std::string good = readFile(folder() / "COPIAS" / "DEMO1.PK1");
    writeFile(folder() / "COPIAS" / "DEMO1.PK1", good.substr(0, good.size() - 10));
    EXPECT_FALSE(restoreFrom("COPIAS\\DEMO1.PK1"));
    EXPECT_EQ(filesOf(folder() / "DEMO1"), demo1);
}

TEST_F(BackupTest, AnArchiveOfAnotherCompanyIsRefused) {
    fs::create_directories(folder() / "COPIAS");
    screen().company = "DEMO2";
    ASSERT_TRUE(backUpTo("COPIAS"));
    // The archive holds DEMO2 while DEMO1 is selected, so the restore has to notice the mismatch.
    screen().company = "DEMO1";
    EXPECT_FALSE(restoreFrom("COPIAS\\DEMO2.PK1"));
    EXPECT_TRUE(shownMessage("Datos a restaurar no corresponden a la empresa seleccionada"));
    // The test makes no DEMO2.ZIP. The message expected here is about the first of the series, not
    // about the company.
    EXPECT_FALSE(restoreFrom("COPIAS\\DEMO2.ZIP"));
    EXPECT_TRUE(shownContaining("Diskette no es el primero de la serie"));
}

TEST_F(BackupTest, RefusedWhileAnotherTerminalWorksInTheCompanyAndTheSemaphoreHeldMeanwhile) {
    fs::create_directories(folder() / "COPIAS");
    // An active row of a different terminal is what makes the company count as in use.
    addRow("DEMO1\\NMUSERS.DBF", {{"TERMINAL", text("OTRA.TERMINA")}, {"ACTIVO", text("S")}});
    EXPECT_FALSE(backUpTo("COPIAS"));
    EXPECT_TRUE(shownContaining("En el momento hay Usuarios usando el Sistema."));
    // The refusal comes before any archive is made.
    EXPECT_FALSE(fs::exists(folder() / "DEMO1.PK1"));
    EXPECT_FALSE(restoreFrom("COPIAS\\DEMO1.PK1"));

    // Another company's terminals do not matter; the semaphore is set while the job works.
    screen().company = "DEMO2";
    std::string semaphore;
    // Reads the first byte of the semaphore at each meter call, so the last reading taken during
    // the job remains.
    screen().duringWork = [&] { semaphore = readFile(folder() / "DEMO2" / "QVSemaph").substr(0, 1); };
    ASSERT_TRUE(backUpTo("COPIAS"));
    EXPECT_EQ(semaphore, "%");
    // The byte is % while the job works and NUL once it has ended.
    EXPECT_EQ(readFile(folder() / "DEMO2" / "QVSemaph").substr(0, 1), std::string(1, '\0'));
    screen().duringWork = nullptr;
    ASSERT_TRUE(restoreFrom("COPIAS\\DEMO2.PK1"));
    EXPECT_EQ(readFile(folder() / "DEMO2" / "QVSemaph").substr(0, 1), std::string(1, '\0'));
}

TEST_F(BackupTest, WithoutTheMasksNothingStarts) {
    fs::remove(folder() / "BACKUP.LST");
    EXPECT_FALSE(call("LXBACRES", {text("B")}).asLogical());
    EXPECT_TRUE(shownMessage("Falta archivo BACKUP.LST"));
    // No company was asked for, so the masks are checked before the first screen.
    EXPECT_TRUE(screen().pickTitles.empty());
}

// Drive A, each question answered by inserting the diskette it asks for.
class DisketteDrivePort : public app::ui::ScriptedPort {
public:
    DisketteDrivePort(fs::path drive, fs::path shelf) : disc(std::move(drive), std::move(shelf)) {}
    int choose(const app::ui::Choice& c) override {
        // The number follows the prompt directly, and stoi stops at the first character that is
        // not a digit: a message going on with 2 inserts diskette 2.
        for (const char* ask : {"Introduzca el diskette de COPIA ", "Inserte el diskette de COPIA "})
            if (c.message.rfind(ask, 0) == 0) disc.insert(std::stoi(c.message.substr(std::string(ask).size())));
        // The base is called so that the question is recorded for shown(). Its answer is dropped
        // in favour of 1.
        ScriptedPort::choose(c);
        return 1;   // every question goes on
    }
    void inform(app::ui::Icon icon, const std::string& title, const std::string& message) override {
        // This request arrives as a notice rather than a question, so the diskette is inserted
        // here.
        if (message.rfind("Inserte el disquete No. 1", 0) == 0) disc.insert(1);
        ScriptedPort::inform(icon, title, message);
    }
    DisketteDrive disc;
};

// An operator who keeps answering "&Continuar" with no diskette in the drive.
class AlwaysContinue : public app::ui::ScriptedPort {
public:
    int choose(const app::ui::Choice& c) override {
        // Recording the question is what lets the test count how often it was asked.
        ScriptedPort::choose(c);
        return 1;
    }
};

TEST_F(BackupTest, ContinuingWithoutADisketteGivesUpAfterAFewQuestions) {
    std::unique_ptr<app::ui::Port> fixturePort = app::ui::installPort(std::make_unique<AlwaysContinue>());
    // The test does not create this folder, so drive A has nothing to write to.
    app::appState().disketteFolder = "NODRIVE\\";
    bool saved = backUpTo("A:");
    size_t asked = 0;
    // The count has to be read before the fixture's port returns, because the questions are
    // recorded in the port installed for this test.
    for (const app::ui::Shown& s : dynamic_cast<app::ui::ScriptedPort&>(app::ui::port()).shown())
        asked += s.message.rfind("Introduzca el diskette de COPIA 1", 0) == 0;
    bool gaveUp = shownContaining("no hay un diskette utilizable");
    app::ui::installPort(std::move(fixturePort));
    app::appState().disketteFolder = "A:\\";
    EXPECT_FALSE(saved);
    EXPECT_TRUE(gaveUp);
    // Ten identical questions, then the job gives up instead of asking for ever.
    EXPECT_EQ(asked, 10u);
}

TEST_F(BackupTest, ThreeAndAHalfMegabytesOnDiskettesGoInThreePiecesAndComeBack) {
    // Bytes no compression shrinks.
    std::string noise(3500000, '\0');
    // A fixed seed gives the same bytes, and so the same sizes, on each run.
    std::mt19937 random(7);
    for (char& c : noise) c = static_cast<char>(random());
    writeFile(folder() / "DEMO1" / "FOTOS.DAT", noise);
    auto drive = std::make_unique<DisketteDrivePort>(folder() / "DISKETTE", folder() / "SHELF");
    // Refers into the port, so it is valid only while that port is installed. The insertions are
    // copied out before the swap.
    DisketteDrive& d = drive->disc;
    std::unique_ptr<app::ui::Port> fixturePort = app::ui::installPort(std::move(drive));
    fs::create_directories(folder() / "DISKETTE");
    app::appState().disketteFolder = "DISKETTE\\";
    // Two diskettes hold 2,915,328 bytes and three hold 4,372,992. The 3,500,000 bytes of noise
    // therefore need a third, which has room left for the rest of the company.
    app::appState().disketteBytes = 1457664;

    bool saved = backUpTo("A:");
    std::map<std::string, std::string> before = filesOf(folder() / "DEMO1");
    fs::remove_all(folder() / "DEMO1");
    // If the backup failed, the restore is not tried and the check on saved reports the cause.
    bool restored = saved && restoreFrom("A:\\DEMO1.PK1");
    int asked = d.insertions;
    app::ui::installPort(std::move(fixturePort));
    app::appState().disketteFolder = "A:\\";
    app::appState().disketteBytes = 1200000;
    ASSERT_TRUE(saved);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(fs::exists(folder() / "SHELF" / std::to_string(n) / ("DEMO1.PK" + std::to_string(n)))) << n;
    EXPECT_FALSE(fs::exists(folder() / "SHELF" / "4"));
    // The first piece fills its diskette to the last byte.
    EXPECT_EQ(fs::file_size(folder() / "SHELF" / "1" / "DEMO1.PK1"), 1457664u);
    ASSERT_TRUE(restored);
    EXPECT_EQ(asked, 6);   // three diskettes written, three read
    EXPECT_EQ(filesOf(folder() / "DEMO1"), before);
}

TEST_F(BackupTest, AnArchiveEndingOnADisketteEndGetsAnEmptyLastPiece) {
    fs::create_directories(folder() / "COPIAS");
    // This first backup only serves to learn the size of the archive, which becomes the diskette's
    // capacity below.
    ASSERT_TRUE(backUpTo("COPIAS"));
    auto drive = std::make_unique<DisketteDrivePort>(folder() / "DISKETTE", folder() / "SHELF");
    std::unique_ptr<app::ui::Port> fixturePort = app::ui::installPort(std::move(drive));
    fs::create_directories(folder() / "DISKETTE");
    app::appState().disketteFolder = "DISKETTE\\";
    // One diskette holds the whole archive, to the byte.
    app::appState().disketteBytes = static_cast<int64_t>(fs::file_size(folder() / "DEMO1.PK1"));
    bool saved = backUpTo("A:");
    // Without the folder, finding NMCTATRA.DBF at the end shows that the restore wrote it.
    fs::remove_all(folder() / "DEMO1");
    bool restored = saved && restoreFrom("A:\\DEMO1.PK1");
    app::ui::installPort(std::move(fixturePort));
    app::appState().disketteFolder = "A:\\";
    app::appState().disketteBytes = 1200000;
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::file_size(folder() / "SHELF" / "1" / "DEMO1.PK1"), fs::file_size(folder() / "DEMO1.PK1"));
    // Piece 1 holds the whole archive, and piece 2 still exists with 0 bytes. The restore must
    // accept that empty piece.
    EXPECT_EQ(fs::file_size(folder() / "SHELF" / "2" / "DEMO1.PK2"), 0u);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMCTATRA.DBF"));
}

}  // namespace
}  // namespace apptest
