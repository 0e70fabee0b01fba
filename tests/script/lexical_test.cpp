// The lexical helpers: the piece taken and the text left.
#include <gtest/gtest.h>

#include "script/lexical.h"
#include "script/pp_error.h"
#include "runtime/runtime.h"

namespace {

TEST(Lexical, NextTokenWalksAStatement) {
    std::string text = "  x := a->b + \"s s\" .AND. &cVar.";
    std::vector<std::string> toks;
    while (auto t = script::nextToken(text)) toks.push_back(*t);
    // Blanks between tokens are dropped, but those inside a string stay. A macro keeps its closing
    // dot, and .AND. is one token.
    EXPECT_EQ(toks, (std::vector<std::string>{"x", ":=", "a", "->", "b", "+", "\"s s\"", ".AND.", "&cVar."}));
    EXPECT_TRUE(text.empty());
}

TEST(Lexical, NextTokenRejectsABareMacroOperator) {
    std::string text = "& 1";
    try {
        script::nextToken(text);
        FAIL();
    } catch (const script::PPError& e) {
        EXPECT_EQ(e.info.subCode, 3010);
        EXPECT_EQ(e.info.description, "Invalid &");
        EXPECT_EQ(e.info.operation, "Next-Token");
    }
}

TEST(Lexical, NextIdentifierSkipsStringsAndNumbers) {
    // 12e counts as a number, so its letter is not taken for an identifier.
    std::string text = "\"abc\" + 12e + total * 2";
    std::string skipped;
    EXPECT_EQ(script::nextIdentifier(text, skipped), "total");
    EXPECT_EQ(skipped, "\"abc\" + 12e + ");
    EXPECT_EQ(text, " * 2");
    // When no identifier remains, the whole rest moves to skipped, which is set afresh by each
    // call and does not accumulate.
    EXPECT_EQ(script::nextIdentifier(text, skipped), std::nullopt);
    EXPECT_EQ(skipped, " * 2");
}

TEST(Lexical, Blanks) {
    std::string text = "   a b   ";
    std::string blanks;
    EXPECT_EQ(script::extractLeadingWS(text, blanks), "   ");
    EXPECT_EQ(text, "a b   ");
    // Leaves one blank: of the three at the end, two are cut and returned. dropTrailingWS then
    // takes the last one.
    EXPECT_EQ(script::dropExtraTrailingWS(text), "  ");
    EXPECT_EQ(text, "a b ");
    EXPECT_EQ(script::dropTrailingWS(text, blanks), " ");
    EXPECT_EQ(text, "a b");
}

// By name, with the texts passed by reference.
TEST(Lexical, CallableByName) {
    script::registerLexicalFunctions();
    // The cells are held here because byRef is given only their raw pointers; the functions write
    // the remaining text and the blanks back into them.
    rt::Ref<rt::Cell> text = rt::make<rt::Cell>(rt::Value::string("  a b  "));
    rt::Ref<rt::Cell> blanks = rt::make<rt::Cell>();
    rt::Value got = rt::runtime().call("EXTRACTLEADINGWS", {rt::Value::byRef(text.get()), rt::Value::byRef(blanks.get())});
    EXPECT_EQ(got.str(), "  ");
    EXPECT_EQ(text->value.str(), "a b  ");
    EXPECT_EQ(blanks->value.str(), "  ");
    got = rt::runtime().call("NEXTTOKEN", {rt::Value::byRef(text.get())});
    EXPECT_EQ(got.str(), "a");
    EXPECT_EQ(text->value.str(), " b  ");
}

}  // namespace
