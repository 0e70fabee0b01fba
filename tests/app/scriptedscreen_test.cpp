// The scripted fake of a screen: a small screen interface, its model and its logic, driven
// natively as every screen's logic is tested.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/scriptedscreen.h"

namespace {

// A screen's model and interface, and the logic that uses it: the code is asked again until
// it is not empty or the operator leaves.
struct CodeForm {
    std::string code;
    std::string error;
};

class CodeScreen {
public:
    virtual ~CodeScreen() = default;
    virtual bool edit(CodeForm& form) = 0;
};

std::string askCode(CodeScreen& screen, const std::string& proposal) {
    CodeForm form{proposal, ""};
    while (screen.edit(form)) {
        if (!form.code.empty()) return form.code;
        form.error = "El código no puede quedar vacío.";
    }
    return std::string();
}

struct FakeCodeScreen : CodeScreen {
    app::ui::ScriptedScreen<CodeForm> script;
    bool edit(CodeForm& form) override { return script.show(form); }
};

auto typing(std::string text) {
    return [text](CodeForm& f) {
        f.code = text;
        return true;
    };
}

TEST(ScriptedScreen, PlaysTheStepsAndRecordsEveryShowing) {
    struct Case {
        const char* name;
        std::function<void(app::ui::ScriptedScreen<CodeForm>&)> script;
        std::string answer;
        size_t showings;
        std::string lastError;
    } cases[] = {
        {"accepted as proposed", [](auto& s) { s.accept(); }, "A01", 1, ""},
        {"typed", [](auto& s) { s.then(typing("B02")); }, "B02", 1, ""},
        {"emptied, then typed", [](auto& s) { s.then(typing("")).then(typing("C03")); }, "C03", 2, "El código no puede quedar vacío."},
        {"left", [](auto& s) { s.leave(); }, "", 1, ""},
        {"script exhausted", [](auto& s) { s.then(typing("")); }, "", 2, "El código no puede quedar vacío."},
    };
    for (const Case& c : cases) {
        FakeCodeScreen screen;
        c.script(screen.script);
        EXPECT_EQ(askCode(screen, "A01"), c.answer) << c.name;
        ASSERT_EQ(screen.script.shown().size(), c.showings) << c.name;
        EXPECT_EQ(screen.script.shown().front().code, "A01") << c.name;
        EXPECT_EQ(screen.script.shown().back().error, c.lastError) << c.name;
        EXPECT_EQ(screen.script.stepsLeft(), 0u) << c.name;
    }
}

}  // namespace
