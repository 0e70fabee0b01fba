// The chat channel's files and protocol: the ring wraps at 32, a joiner sees only later lines,
// a used nickname is refused, private lines reach only their pair, the last one out deletes the
// files, the conversation keeps 320 lines, and a pointer held by another terminal leaves the
// line unsent with a message instead of a wait without end, and a writer killed in the middle of
// a send stops nobody.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/runtime.h"

#include "source/chat/chatchannel.h"
#include "tests/app/app_fixture.h"
#include "tests/app/holder_child.h"

namespace {

using chat::Channel;

// Another terminal killed in the middle of a send, run as a child process:
// "halfsend|<folder>" has the pointer row and the next ring slot locked, the slot's sender
// written but not its text nor the pointer, writes "ready" and waits to be killed.
struct HalfSendChild {
    HalfSendChild() {
        const std::string job = apptest::childJob();
        if (job.rfind("halfsend|", 0) != 0) return;
        std::filesystem::current_path(job.substr(9));
        rt::Runtime& r = rt::runtime();
        auto use = [&](const char* table, const char* alias) {
            return r.call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), apptest::text(table), apptest::text(alias),
                                        rt::Value::logical(true)})
                .asLogical();
        };
        bool held = use("Canal.ptn", "P") && r.call("RLOCK").asLogical();
        const int64_t slot = r.call("FIELDGET", {rt::Value::integer(1)}).asInt64() + 1;
        held = held && use("Canal.tlk", "T");
        r.call("DBGOTO", {rt::Value::integer(slot)});
        held = held && r.call("RLOCK").asLogical();
        r.call("FIELDPUT", {rt::Value::integer(1), apptest::text("MUERTO")});
        apptest::announceFile("ready", held ? "1" : "0");
        apptest::waitForFile("never", 600);
        apptest::childReport("not killed");
    }
} halfSendChild;

class ChatChannelTest : public apptest::AppTest {
protected:
    std::string host() const { return folder().string() + "/"; }
    static std::vector<std::string> said(Channel& c) { return c.poll().lines; }
    static void send(Channel& c, const std::string& line) {
        std::string error;
        ASSERT_TRUE(c.send(line, error)) << error;
    }
};

TEST(ChatNames, HostsAndNicknamesAreNormalised) {
    EXPECT_EQ(chat::normalHost("  C:\\\\CHAT "), "C:\\CHAT\\");
    EXPECT_EQ(chat::normalHost("C:\\CHAT\\"), "C:\\CHAT\\");
    EXPECT_EQ(chat::normalName("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKL");
    EXPECT_EQ(chat::normalName(" ANA "), "ANA");
}

TEST_F(ChatChannelTest, TheRingWrapsAndAJoinerSeesOnlyLaterLines) {
    Channel ana(host(), "Canal", "ANA");
    ASSERT_EQ(ana.join(), Channel::Join::Joined);
    EXPECT_TRUE(chat::channelExists(host(), "Canal"));
    for (int i = 1; i <= 33; ++i) send(ana, "linea " + std::to_string(i));
    Channel luis(host(), "Canal", "LUIS");
    ASSERT_EQ(luis.join(), Channel::Join::Joined);
    EXPECT_TRUE(said(luis).empty());
    send(ana, "hola");
    EXPECT_EQ(said(luis), std::vector<std::string>{"<ANA> hola"});
    Channel::Step step = luis.poll();
    EXPECT_EQ(step.nicks, (std::vector<std::string>{"ANA", "LUIS"}));
    // Slot 1 holds the 33rd line: the ring read back directly.
    apptest::call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), apptest::text(host() + "Canal.tlk"), apptest::text("R"),
                                rt::Value::logical(true)});
    apptest::call("DBGOTO", {rt::Value::integer(1)});
    EXPECT_EQ(apptest::call("FIELDGET", {rt::Value::integer(3)}).str().substr(0, 8), "linea 33");
    apptest::call("DBCLOSEAREA");
}

TEST_F(ChatChannelTest, AUsedNicknameIsRefusedAndTheLastOneOutDeletesTheFiles) {
    auto ana = std::make_unique<Channel>(host(), "Canal", "ANA");
    ASSERT_EQ(ana->join(), Channel::Join::Joined);
    Channel again(host(), "Canal", "ANA");
    EXPECT_EQ(again.join(), Channel::Join::NickUsed);
    EXPECT_EQ(std::string(chat::kNickUsed), "Nick is used !\r\nChange your nick.");
    {
        Channel luis(host(), "Canal", "LUIS");
        ASSERT_EQ(luis.join(), Channel::Join::Joined);
        ana->leave();
        EXPECT_TRUE(chat::channelExists(host(), "Canal"));
    }
    EXPECT_FALSE(chat::channelExists(host(), "Canal"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "Canal.tlk"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "Canal.ptn"));
    Channel next(host(), "Canal", "EVA");
    EXPECT_EQ(next.join(), Channel::Join::Joined);
}

TEST_F(ChatChannelTest, PrivateLinesReachOnlyTheirPair) {
    Channel ana(host(), "ANA", "ANA", "LUIS"), luis(host(), "ANA", "LUIS", "ANA"), eva(host(), "ANA", "EVA", "PEDRO");
    ASSERT_EQ(ana.join(), Channel::Join::Joined);
    ASSERT_EQ(luis.join(), Channel::Join::Joined);
    ASSERT_EQ(eva.join(), Channel::Join::Joined);
    send(ana, "solo para ti");
    EXPECT_EQ(said(luis), std::vector<std::string>{"<ANA> solo para ti"});
    EXPECT_EQ(said(ana), std::vector<std::string>{"<ANA> solo para ti"});
    EXPECT_TRUE(said(eva).empty());
}

TEST_F(ChatChannelTest, ACallReachesTheCalledOnce) {
    Channel ana(host(), "Canal", "ANA"), luis(host(), "Canal", "LUIS");
    ASSERT_EQ(ana.join(), Channel::Join::Joined);
    ASSERT_EQ(luis.join(), Channel::Join::Joined);
    EXPECT_FALSE(ana.call("ANA"));
    EXPECT_TRUE(ana.call("LUIS"));
    EXPECT_EQ(luis.poll().caller, "ANA");
    EXPECT_FALSE(luis.poll().caller.has_value());
}

TEST(ChatConversation, KeepsTheLast320Lines) {
    chat::Conversation talk;
    for (int i = 1; i <= 400; ++i) talk.add("l" + std::to_string(i));
    EXPECT_EQ(talk.lines(), 320u);
    EXPECT_EQ(talk.text().substr(0, 5), "l81\r\n");
    EXPECT_EQ(talk.text().substr(talk.text().size() - 4), "l400");
}

TEST_F(ChatChannelTest, APointerHeldElsewhereLeavesTheLineUnsentAndSaysSo) {
    Channel ana(host(), "Canal", "ANA");
    ASSERT_EQ(ana.join(), Channel::Join::Joined);
    ana.lockWait = std::chrono::milliseconds(300);
    std::string error;
    {
        apptest::LockHolder other(folder(), "Canal.ptn", 1);
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(ana.send("perdida no", error));
        EXPECT_NE(error.find("no se envi"), std::string::npos);
    }
    EXPECT_TRUE(ana.send("ahora si", error)) << error;
    Channel luis(host(), "Canal", "LUIS");
    ASSERT_EQ(luis.join(), Channel::Join::Joined);
    send(ana, "otra");
    EXPECT_EQ(said(luis), std::vector<std::string>{"<ANA> otra"});
}

TEST_F(ChatChannelTest, AWriterKilledInTheMiddleOfASendStopsNobody) {
    Channel ana(host(), "Canal", "ANA"), luis(host(), "Canal", "LUIS");
    ASSERT_EQ(ana.join(), Channel::Join::Joined);
    ASSERT_EQ(luis.join(), Channel::Join::Joined);
    send(ana, "antes");
    EXPECT_EQ(said(luis), std::vector<std::string>{"<ANA> antes"});
    EXPECT_EQ(said(ana), std::vector<std::string>{"<ANA> antes"});
    {
        apptest::RunningChild writer("halfsend|" + folder().string());
        ASSERT_EQ(writer.announced((folder() / "ready").string()), "1");
        // The half-written slot is not announced: the others poll on without waiting for it.
        EXPECT_TRUE(said(luis).empty());
    }   // killed here, its locks still taken
    std::filesystem::remove(folder() / "ready");
    ana.lockWait = std::chrono::milliseconds(5000);
    send(ana, "sigue");
    send(luis, "yo tambien");
    EXPECT_EQ(said(luis), (std::vector<std::string>{"<ANA> sigue", "<LUIS> yo tambien"}));
    EXPECT_EQ(said(ana), (std::vector<std::string>{"<ANA> sigue", "<LUIS> yo tambien"}));
}

}  // namespace
