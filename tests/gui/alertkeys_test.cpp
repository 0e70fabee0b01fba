// ALERT answered from the keyboard, as a user does: Enter chooses the option that has the focus.
#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "tests/gui/harness.h"

namespace alertkeys_test {

using rt::Value;
using namespace guitest;

// One alert to answer: the option given the focus, counted from 1, and the number ALERT must
// return for it, so {"second", 2, 2} opens on "&Dos" and expects 2.
struct EnterCase {
    const char* name;
    int64_t defaultOption;   // the focused one
    int64_t answer;
};

class AlertEnter : public ::testing::TestWithParam<EnterCase> {};

TEST_P(AlertEnter, ChoosesTheFocusedDefaultOption) {
    const EnterCase& c = GetParam();
    HWND dlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Teclado")) != nullptr; }).then([&] {
        // Enter goes to whichever control holds the focus, not to a button looked up by the test,
        // so the answer depends on the default option having received it.
        postKey(GetFocus(), VK_RETURN);
    });
    Value answer;
    script.run([&] {
        answer = rt::runtime().call("ALERT", {Value::string("Elija"), Value::array({Value::string("&Uno"), Value::string("&Dos"),
                                                                                    Value::string("&Tres")}),
                                              Value::string("Teclado"), Value::integer(c.defaultOption)});
    });
    EXPECT_EQ(answer.asInt64(), c.answer);
}

// The name becomes the test's suffix, so each case needs a unique one made of letters or digits.
INSTANTIATE_TEST_SUITE_P(Cases, AlertEnter,
                         ::testing::Values(EnterCase{"first", 1, 1}, EnterCase{"second", 2, 2}, EnterCase{"third", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace alertkeys_test
