// Regular-expression functions by name: whole-text match, search with groups, replacement
// with back-references, split, compiled patterns with options, and the bad-pattern error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/lib/regex.h"
#include "runtime/lib/uitext.h"
#include "tests/runtime/lib_io_helpers.h"
#include "tests/runtime/runtime_state.h"

namespace {

using libio_test::callFn;
using libio_test::logical;
using libio_test::num;
using libio_test::text;
using rt::Value;
using rttest::show;

// Runs the regular-expression functions by name over tables of arguments and compares each result
// as show() writes it. Patterns arrive either as text or as an object from REGEXCOMP that carries
// its own options. The error tests put an ErrorCapture in place before the call, then check the
// recorded error and that the capture's substitute value was returned. The last test works on the
// pattern cache directly.
struct RegexCase {
    const char* function;
    std::vector<Value> args;
    std::string expected;   // the result as show() writes it
};

// The span only refers to the row's arguments, so the row has to live until the call returns.
Value call(const RegexCase& c) { return rt::runtime().call(c.function, std::span<const Value>(c.args.data(), c.args.size())); }

TEST(Regex, TableOfCases) {
    // The optional number of REGEXSEARCH is a start position counted from 1, so 2 skips the first
    // "1" in "1 22 333" and finds "22". For REGEXSPLIT it limits the pieces, and the last one
    // keeps the rest unsplit. Separators at the ends or side by side give empty pieces, yet an
    // empty match adds none: "x*" cuts "axxb" only at "xx".
    const std::vector<RegexCase> cases = {
        {"REGEXMATCH", {text("^\\d{3}-\\d{2}$"), text("123-45")}, ".T."},
        {"REGEXMATCH", {text("\\d+"), text("12a")}, ".F."},            // must cover the whole text
        {"REGEXMATCH", {text("a|ab"), text("ab")}, ".T."},              // backtracks to the longer branch
        {"REGEXMATCH", {text(""), text("")}, ".T."},
        {"REGEXMATCH", {text(rt::uiText<u8"niño">), text(rt::uiText<u8"niño">)}, ".T."},     // code page 1252 bytes as they are
        {"REGEXSEARCH", {text("(\\w+)@(\\w+)\\.com"), text("mail: ana@corp.com now")},
         "{\"ana@corp.com\", \"ana\", \"corp\"}"},
        {"REGEXSEARCH", {text("x(y)?z"), text("axz")}, "{\"xz\", \"\"}"},   // unset group reads ""
        {"REGEXSEARCH", {text("\\d+"), text("abc")}, "{}"},
        {"REGEXSEARCH", {text("\\d+"), text("1 22 333"), num(2)}, "{\"22\"}"},
        {"REGEXSEARCH", {text("\\d"), text("12"), num(9)}, "{}"},      // start past the end
        {"REGEXREPLACE", {text("(\\d+)-(\\d+)"), text("10-20 30-40"), text("$2-$1")}, "\"20-10 40-30\""},
        {"REGEXREPLACE", {text("a"), text("banana"), text("o"), logical(false)}, "\"bonana\""},
        {"REGEXREPLACE", {text("(?<d>\\d)"), text("a1b2"), text("<${d}>")}, "\"a<1>b<2>\""},
        {"REGEXREPLACE", {text("x(y)?"), text("x"), text("[$1]$$")}, "\"[]$\""},
        {"REGEXREPLACE", {text("z"), text("abc"), text("Z")}, "\"abc\""},
        {"REGEXSPLIT", {text("\\s*,\\s*"), text("a , b,c")}, "{\"a\", \"b\", \"c\"}"},
        {"REGEXSPLIT", {text(";"), text(";a;;b;")}, "{\"\", \"a\", \"\", \"b\", \"\"}"},
        {"REGEXSPLIT", {text(","), text("a,b,c,d"), num(2)}, "{\"a\", \"b,c,d\"}"},
        {"REGEXSPLIT", {text(""), text("abc")}, "{\"a\", \"b\", \"c\"}"},
        {"REGEXSPLIT", {text("x*"), text("axxb")}, "{\"a\", \"b\"}"},
        {"REGEXSPLIT", {text(","), text("")}, "{\"\"}"},
        // Accented letters are letters, and offsets count the program's bytes.
        {"REGEXSEARCH", {text("\\w+"), text(rt::uiText<u8"  Año nuevo">)}, rt::uiText<u8"{\"Año\"}">},
        {"REGEXSEARCH", {text("\\w"), text(rt::uiText<u8"áé">), num(2)}, rt::uiText<u8"{\"é\"}">},
        {"REGEXREPLACE", {text("(\\w+) (\\w+)"), text(rt::uiText<u8"José Peña">), text("$2, $1")}, rt::uiText<u8"\"Peña, José\"">},
        {"REGEXSPLIT", {text(rt::uiText<u8"ñ">), text(rt::uiText<u8"añbñc">)}, "{\"a\", \"b\", \"c\"}"},
        {"REGEXMATCH", {text(rt::uiText<u8"(?i)peña">), text(rt::uiText<u8"PEÑA">)}, ".T."},
    };
    for (const RegexCase& c : cases) {
        // Reads two arguments, so each row of this table must have at least two.
        SCOPED_TRACE(std::string(c.function) + " " + show(c.args[0]) + " " + show(c.args[1]));
        EXPECT_EQ(show(call(c)), c.expected);
    }
}

TEST(Regex, SearchReportsThePosition) {
    // Starts at -1, a value no search reports, so a position that was never written would show.
    rt::Cell pos(num(-1));
    Value r = callFn("REGEXSEARCH", {text("b+"), text("aabbb"), Value(), Value::byRef(&pos)});
    EXPECT_EQ(show(r), "{\"bbb\"}");
    EXPECT_EQ(pos.value.asInt64(), 3);
    callFn("REGEXSEARCH", {text("d"), text(rt::uiText<u8"ññd">), Value(), Value::byRef(&pos)});
    // Positions count the program's one-byte characters. In UTF-8 the two "ñ" would take four
    // bytes and the answer would be 5.
    EXPECT_EQ(pos.value.asInt64(), 3);
    callFn("REGEXSEARCH", {text("z"), text("aabbb"), num(1), Value::byRef(&pos)});
    // A failed search overwrites the earlier position with 0.
    EXPECT_EQ(pos.value.asInt64(), 0);
}

TEST(Regex, CompiledPatternCarriesItsOptions) {
    Value plain = callFn("REGEXCOMP", {text("^abc$")});
    // The second argument says whether case matters, and the third lets "^" and "$" match at each
    // line.
    Value caseless = callFn("REGEXCOMP", {text("^abc$"), logical(false)});
    Value lines = callFn("REGEXCOMP", {text("^b$"), logical(true), logical(true)});
    ASSERT_TRUE(caseless.isObject());
    EXPECT_FALSE(callFn("REGEXMATCH", {plain, text("ABC")}).asLogical());
    EXPECT_TRUE(callFn("REGEXMATCH", {caseless, text("ABC")}).asLogical());
    EXPECT_TRUE(callFn("REGEXMATCH", {callFn("REGEXCOMP", {text(rt::uiText<u8"año">), logical(false)}), text(rt::uiText<u8"AÑO">)}).asLogical());
    EXPECT_EQ(show(callFn("REGEXSEARCH", {lines, text("a\nb\nc")})), "{\"b\"}");
    // The same pattern as plain text lacks the line option, so "^" matches just at the start of
    // the whole text.
    EXPECT_EQ(show(callFn("REGEXSEARCH", {text("^b$"), text("a\nb\nc")})), "{}");
    EXPECT_EQ(show(callFn("REGEXSPLIT", {callFn("REGEXCOMP", {text("X"), logical(false)}), text("1x2X3")})),
              "{\"1\", \"2\", \"3\"}");
}

TEST(Regex, BadPatternRaisesArgumentErrorWithTheLibraryMessage) {
    const char* functions[] = {"REGEXCOMP", "REGEXMATCH", "REGEXSEARCH", "REGEXREPLACE", "REGEXSPLIT"};
    for (const char* fn : functions) {
        SCOPED_TRACE(fn);
        // Made anew for each function, so the count of one below covers a single call.
        rt::testing::ErrorCapture capture(text("substitute"));
        std::vector<Value> args = {text("ab(c"), text("abc")};
        // The argument list must be right for each function, or the error would be about an
        // argument and not about the pattern. REGEXREPLACE needs its replacement text, and
        // REGEXCOMP would take "abc" for its case option.
        if (std::string(fn) == "REGEXREPLACE") args.push_back(text(""));
        if (std::string(fn) == "REGEXCOMP") args.pop_back();
        Value r = rt::runtime().call(fn, std::span<const Value>(args.data(), args.size()));
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(rt::ErrField::SubSystem).str(), "BASE");
        EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), rt::eg::Arg);
        EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), fn);
        const std::string& d = capture.last(rt::ErrField::Description).str();
        // rfind with position 0 tests that the description begins with this text.
        EXPECT_EQ(d.rfind(rt::uiText<u8"Expresión regular no válida: ">, 0), 0u) << d;
        EXPECT_NE(d.find("missing closing parenthesis"), std::string::npos) << d;
        // "ab(c" has four characters, and the missing parenthesis is noticed just after them, at
        // 5.
        EXPECT_NE(d.find(rt::uiText<u8"(posición 5)">), std::string::npos) << d;
        EXPECT_EQ(r.str(), "substitute");
    }
    rt::testing::ErrorCapture capture;
    callFn("REGEXMATCH", {text(rt::uiText<u8"ññ(x">), text("")});
    ASSERT_EQ(capture.errors.size(), 1u);
    // Again four characters and position 5. Counting UTF-8 bytes would give 7.
    EXPECT_NE(capture.last(rt::ErrField::Description).str().find(rt::uiText<u8"(posición 5)">), std::string::npos);
}

TEST(Regex, BadReplacementAndWrongArgumentsAreArgumentErrors) {
    {
        rt::testing::ErrorCapture capture(text("substitute"));
        // The pattern has no group 7, so the replacement text is at fault here and the description
        // says so.
        EXPECT_EQ(callFn("REGEXREPLACE", {text("a"), text("a"), text("$7")}).str(), "substitute");
        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_EQ(capture.last(rt::ErrField::Description).str().rfind(rt::uiText<u8"Texto de reemplazo no válido: ">, 0), 0u);
    }
    // The expected field stays empty, as these rows are judged by the substitute and the recorded
    // error. The last row lacks its replacement text altogether.
    const std::vector<RegexCase> wrong = {
        {"REGEXMATCH", {num(1), text("a")}, ""},
        {"REGEXMATCH", {text("a"), num(1)}, ""},
        {"REGEXCOMP", {text("a"), num(1)}, ""},
        {"REGEXSPLIT", {text("a"), text("a"), text("2")}, ""},
        {"REGEXREPLACE", {text("a"), text("a")}, ""},
    };
    for (const RegexCase& c : wrong) {
        libio_test::ErrorCapture capture(text("substitute"));
        EXPECT_EQ(call(c).str(), "substitute");
        libio_test::expectArgError(capture, c.function);
    }
}

TEST(Regex, RunawayBacktrackingIsAnErrorNotANoMatch) {
    const char* functions[] = {"REGEXMATCH", "REGEXSEARCH", "REGEXREPLACE", "REGEXSPLIT"};
    for (const char* fn : functions) {
        SCOPED_TRACE(fn);
        // A run of 40 "x" can be divided between the nested repeats in a huge number of ways, and
        // each fails at the "!". The "y" after it keeps the engine from giving up early because a
        // needed letter is absent.
        std::vector<Value> args = {text("(x+x+)+y"), text(std::string(40, 'x').append("!y"))};
        if (std::string(fn) == "REGEXREPLACE") args.push_back(text("z"));
        rt::testing::ErrorCapture capture(text("substitute"));
        Value r = rt::runtime().call(fn, std::span<const Value>(args.data(), args.size()));
        ASSERT_EQ(capture.errors.size(), 1u);
        // The limit has its own code, so a caller can tell a search that was cut short from one
        // that found nothing.
        EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), rt::eg::Limit);
        EXPECT_EQ(r.str(), "substitute");
    }
}

TEST(Regex, CacheStaysBoundedAndGivesTheSamePattern) {
    rt::regex::CompileError error;
    rt::regex::Pattern first = rt::regex::compile("cached", {}, error);
    EXPECT_EQ(rt::regex::compile("cached", {}, error), first);
    EXPECT_NE(rt::regex::compile("cached", {false, false}, error), first);   // options are part of the key
    // One more pattern than the cache holds, all different, so "cached" is pushed out and the
    // compile after it has to build a new one.
    for (size_t i = 0; i < rt::regex::kCacheSize + 1; ++i) rt::regex::compile("p" + std::to_string(i), {}, error);
    rt::regex::Pattern again = rt::regex::compile("cached", {}, error);
    EXPECT_NE(again, first);   // it left the cache, yet the copy held here still works
    std::string failure;
    EXPECT_TRUE(rt::regex::matchesWhole(*first, "cached", failure));
}

}  // namespace
