// Names, keys and kept lines of scripts; the cleaning of texts written out of the library.
#include <gtest/gtest.h>

#include "app/reports/formatlibrary.h"
#include "app/reports/scriptname.h"

namespace {

using app::reports::scriptName;

TEST(ScriptName, KeysAndFiles) {
    struct Case {
        const char* given;
        const char* key;
        const char* cacheKey;
        const char* file;
    };
    // The key is the name trimmed and upper-cased. In these cases the cache key is V, up to three
    // first characters of the name, then the first of the extension: PRUEBAS.RPO gives V, PRU and
    // R. The .QV name is the one not placed under PRUEBA.
    const Case cases[] = {
        {"Alert1.rpu", "ALERT1.RPU", "VALER", "PRUEBA\\ALERT1.RPU"},
        {"  pruebas.rpo  ", "PRUEBAS.RPO", "VPRUR", "PRUEBA\\PRUEBAS.RPO"},
        {"nmInici.qv", "NMINICI.QV", "VNMIQ", "NMINICI.QV"},
        {"informe", "INFORME", "VINF", "PRUEBA\\INFORME"},
        {"ab.x", "AB.X", "VABX", "PRUEBA\\AB.X"},
    };
    for (const Case& c : cases) {
        app::reports::ScriptName s = scriptName(c.given);
        EXPECT_EQ(s.key, c.key) << c.given;
        EXPECT_EQ(s.cacheKey, c.cacheKey) << c.given;
        EXPECT_EQ(s.file, c.file) << c.given;
    }
}

TEST(ScriptLines, BlankAndCommentLinesAreDroppedAndTheLastLineRuns) {
    std::vector<std::string> lines =
        app::reports::keptLines("a := 1\r\n\r\n   \r\n  // nota\r\n\t\r\n b\r\nx // y\r\nlast");
    // A comment counts as one only when nothing but blanks comes before it, so "x // y" is kept
    // whole. The leading blank of " b" stays too.
    EXPECT_EQ(lines, (std::vector<std::string>{"a := 1", " b", "x // y", "last"}));
    EXPECT_TRUE(app::reports::keptLines("").empty());
    EXPECT_EQ(app::reports::keptLines("uno\r\n"), (std::vector<std::string>{"uno"}));
}

TEST(ScriptLines, FormEntriesNameTheCacheKeyByItsLetters) {
    EXPECT_FALSE(app::reports::formEntryMatches("EXT", "VALER"));
    // Case is ignored and four letters are compared with the key after its V, so the T of alert
    // has no effect, while the three letters of ALE are too few.
    EXPECT_TRUE(app::reports::formEntryMatches("alert", "VALER"));
    EXPECT_TRUE(app::reports::formEntryMatches("ALER", "VALER"));
    EXPECT_FALSE(app::reports::formEntryMatches("ALE", "VALER"));
}

TEST(LibraryText, CleanedWhenWrittenOut) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a\r\n\r\n\r\nbc", "a\r\n\r\nbc "},       // three line ends become two; odd length padded
        {"ab\r\n\r\n", "ab"},                    // trailing line ends go
        {"ab\r\n \r\n ", "ab"},                  // then trailing line end + blank triples
        {"  abcd  ", "abcd"},                    // trimmed on both sides
        {"", ""},
    };
    // In the first case 9 characters shrink to 7 and one blank makes 8. That blank survives, so
    // the padding comes after the trimming.
    for (const Case& c : cases) EXPECT_EQ(app::reports::cleanedText(c.in), c.out) << c.in;
}

}  // namespace
