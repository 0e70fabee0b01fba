// The company semaphore between processes: a held lock refuses the others, the wait ends in
// the question, and a lock its holder left behind is offered to be freed instead of blocking.
#include "app/shell/semaphore.h"

#include <filesystem>

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"
#include "tests/app/child_process.h"

namespace apptest {
namespace {

const std::string kRed = rt::uiText<u8"El Semáforo está en rojo">;

// Child jobs, run in the folder of the test that started them: "status", "lock" (SEMLOCK(2),
// answering "Abandonar") and "crash" (takes the lock and ends without freeing it).
struct SemaphoreChild {
    SemaphoreChild() {
        std::string job = childJob();
        size_t bar = job.find('|');
        if (bar == std::string::npos) return;
        std::string action = job.substr(bar + 1);
        if (action != "status" && action != "lock" && action != "crash") return;
        std::filesystem::current_path(job.substr(0, bar));
        app::registerShellFunctions();
        auto port = std::make_unique<app::ui::ScriptedPort>();
        app::ui::ScriptedPort& p = *port;
        app::ui::installPort(std::move(port));
        if (action == "status") childReport(app::semStatus() ? "T" : "F");
        if (action == "lock") {
            p.answer(1);
            int64_t h = app::semLock(2);
            std::string shown;
            for (const app::ui::Shown& s : p.shown()) shown += "|" + s.message + "|" + s.title;
            childReport(std::to_string(h) + shown);
        }
        if (action == "crash") {
            app::semLock(1);
            childReport("locked");
        }
    }
} semaphoreChild;

class SemaphoreTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app::setPublic("G_CAMINO", text(""));   // the semaphore of the test's own folder
    }
    std::string child(const std::string& action) { return runChild(folder().string() + "|" + action); }
    char firstByte() {
        std::string bytes = readFile(folder() / "QVSemaph");
        return bytes.empty() ? '?' : bytes[0];
    }
};

TEST_F(SemaphoreTest, HeldLockRefusesAnotherProcessUntilFreed) {
    EXPECT_TRUE(app::semStatus());   // no file: free
    int64_t h = app::semLock(1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(firstByte(), '%');
    EXPECT_EQ(child("status"), "F");
    EXPECT_EQ(child("lock"), "-1|" + kRed + "|n/bg");
    app::semUnlock(h);
    EXPECT_EQ(firstByte(), '\0');
    EXPECT_EQ(child("status"), "T");
    EXPECT_TRUE(port().shown().empty());
}

TEST_F(SemaphoreTest, WaitEndsInTheQuestionAndSeguirTriesAgain) {
    int64_t h = app::semLock(1);
    ASSERT_GE(h, 0);
    port().answer(2).answer(1);   // "Seguir", then "Abandonar"
    EXPECT_EQ(app::semLock(3), -1);
    ASSERT_EQ(port().shown().size(), 2u);
    EXPECT_EQ(port().shown()[0].message, kRed);
    EXPECT_EQ(port().shown()[0].buttons, (std::vector<std::string>{"Abandonar", "Seguir"}));
    EXPECT_EQ(port().shown()[0].title, "n/bg");
    EXPECT_FALSE(app::semCrash());   // a held lock is not reset
    app::semUnlock(h);
}

TEST_F(SemaphoreTest, StaleLockAsksInsteadOfBlocking) {
    ASSERT_EQ(child("crash"), "locked");
    EXPECT_EQ(firstByte(), '%');
    port().answer(2);   // keep it
    EXPECT_FALSE(app::semStatus());
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{app::kYes, app::kNo}));
    EXPECT_EQ(port().last().title, app::kAttention);
    EXPECT_EQ(firstByte(), '%');
    port().answer(1);   // free it
    EXPECT_TRUE(app::semStatus());
    EXPECT_EQ(firstByte(), '\0');
}

TEST_F(SemaphoreTest, StaleLockIsTakenOnTheOperatorsWord) {
    ASSERT_EQ(child("crash"), "locked");
    port().answer(2);
    EXPECT_EQ(app::semLock(5), -1);   // refused: no endless tries
    EXPECT_EQ(port().shown().size(), 1u);
    port().answer(1);
    int64_t h = app::semLock(5);
    EXPECT_GE(h, 0);
    EXPECT_EQ(child("status"), "F");
    app::semUnlock(h);
}

TEST_F(SemaphoreTest, UnattendedLockFreesALeftLockAndLogsItButNeverTakesAHeldOne) {
    ASSERT_EQ(child("crash"), "locked");
    int64_t h = app::semLockUnattended(2);
    ASSERT_GE(h, 0);
    EXPECT_TRUE(port().shown().empty());
    EXPECT_NE(readFile(folder() / app::kSemaphoreLogFile).find(rt::uiText<u8"lo dejó en rojo un proceso que ya terminó.">),
              std::string::npos);
    EXPECT_EQ(app::semLockUnattended(2), -1);   // held by this open: refused, nothing asked
    EXPECT_TRUE(port().shown().empty());
    app::semUnlock(h);
    app::setPublic("USER", text("0TERM0000042"));
    h = app::semLockUnattended(1);
    EXPECT_EQ(app::semHolder(), "0TERM0000042");
    EXPECT_EQ(readFile(folder() / "QVSemaph").substr(0, 13), "%0TERM0000042");
    app::semUnlock(h);
    EXPECT_EQ(app::semHolder(), "");
}

TEST_F(SemaphoreTest, CrashResetFreesALeftLock) {
    EXPECT_FALSE(app::semCrash());   // no file
    ASSERT_EQ(child("crash"), "locked");
    EXPECT_TRUE(app::semCrash());
    EXPECT_EQ(firstByte(), '\0');
    EXPECT_TRUE(app::semStatus());
    EXPECT_TRUE(port().shown().empty());
}

TEST_F(SemaphoreTest, CallableByName) {
    int64_t h = call("SEMLOCK", {num(1)}).asInt64();
    ASSERT_GE(h, 0);
    EXPECT_FALSE(call("SEMSTATUS").asLogical());
    call("SEMUNLOCK", {num(h)});
    EXPECT_TRUE(call("SEMSTATUS").asLogical());
}

}  // namespace
}  // namespace apptest
