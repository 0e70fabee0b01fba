// Two chat controls on one window, each a participant of the same channel in a folder of the
// test: a line typed and ended with Enter in one shows in the other's conversation, the list
// shows the participants, and the last one out deletes the channel's files.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <span>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/base/selectors.h"
#include "tests/gui/harness.h"

namespace chatter_test {

using namespace guitest;
using rt::Value;

using rt::lib::call;

TEST(Chatter, ALineTypedInOneShowsInTheOther) {
    std::filesystem::remove_all("chathost");
    std::filesystem::create_directories("chathost");
    const std::string host = (std::filesystem::current_path() / "chathost").string();
    Value wnd = win::sel::New(call("TWINDOW"), {Value::integer(0), Value::integer(0), Value::integer(300), Value::integer(600),
                                                Value::string("Chat de prueba")});
    auto chatter = [&](const char* nick, int top) {
        std::vector<Value> a(24);
        a[0] = Value::integer(top), a[1] = Value::integer(0), a[2] = Value::string(host), a[3] = Value::string("Prueba");
        a[4] = Value::string(nick), a[6] = wnd;
        a[12] = Value::integer(560), a[13] = Value::integer(120), a[14] = Value::logical(true);
        return win::sel::New(call("TCHATTER"), std::span<const Value>(a));
    };
    Value ana, luis;
    std::string seen, nicks;
    GuiScript script;
    script.then([&] {
              ana = chatter("ANA", 0);
              luis = chatter("LUIS", 130);
              win::sel::Activate(ana);
              win::sel::Activate(luis);
              HWND input = GetDlgItem(win::windowOf(ana), 101);
              for (char c : std::string("hola luis")) postKey(input, 0, static_cast<wchar_t>(c));
              postKey(input, 0, L'\r');
          })
        .waitUntil([&] {
            seen = rt::send(luis, "cGetTalk").str();
            return seen.find("<ANA> hola luis") != std::string::npos;
        })
        .then([&] {
            const Value list = rt::send(luis, "aGetNicks");   // kept: the loop walks its items
            for (const Value& n : list.arr()->items) nicks += n.str() + " ";
            win::sel::DeActivate(ana);
            win::sel::DeActivate(luis);
            win::sel::End(wnd);
        });
    script.run([&] { win::sel::Activate(wnd); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_NE(seen.find("<ANA> hola luis"), std::string::npos) << seen;
    EXPECT_NE(nicks.find("LUIS"), std::string::npos) << nicks;
    EXPECT_NE(nicks.find("ANA"), std::string::npos) << nicks;
    EXPECT_FALSE(std::filesystem::exists("chathost/Prueba.lst"));
}

}  // namespace chatter_test
