// The built-in rule sets: keywords, how many rules share each, and their order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/preprocessor.h"
#include "tests/support/scratch_dir.h"

namespace {

using script::MatchRule;
using script::Preprocessor;

// "DO (2), END, SET (3)" -> "DO (2), END, SET (3)" rebuilt from a rules table slice.
std::string keywordRuns(const std::vector<MatchRule>& rules, size_t from = 0) {
    std::ostringstream out;
    size_t i = from;
    bool first = true;
    while (i < rules.size()) {
        // Only neighbours are merged: DO, DO, END gives "DO (2), END", while DO, END, DO would
        // give "DO, END, DO". The text therefore pins the order of the rules as well as their
        // counts.
        size_t j = i;
        while (j < rules.size() && rules[j].keyword == rules[i].keyword) ++j;
        out << (first ? "" : ", ") << rules[i].keyword;
        if (j - i > 1) out << " (" << (j - i) << ")";
        first = false;
        i = j;
    }
    return out.str();
}

// Unlike keywordRuns, writes one entry for each rule, so a define entered twice shows twice. A
// start at or past the end gives an empty text.
std::string names(const std::vector<MatchRule>& rules, size_t from = 0) {
    std::string out;
    for (size_t i = from; i < rules.size(); ++i) out += (i > from ? ", " : "") + rules[i].keyword;
    return out;
}

const char* const kStdDefines =
    "_SET_EXACT, _SET_FIXED, _SET_DECIMALS, _SET_DATEFORMAT, _SET_EPOCH, _SET_PATH, _SET_DEFAULT, "
    "_SET_EXCLUSIVE, _SET_SOFTSEEK, _SET_UNIQUE, _SET_DELETED, _SET_CANCEL, _SET_DEBUG, _SET_TYPEAHEAD, "
    "_SET_COLOR, _SET_CURSOR, _SET_CONSOLE, _SET_ALTERNATE, _SET_ALTFILE, _SET_DEVICE, _SET_EXTRA, "
    "_SET_EXTRAFILE, _SET_PRINTER, _SET_PRINTFILE, _SET_MARGIN, _SET_BELL, _SET_CONFIRM, _SET_ESCAPE, "
    "_SET_INSERT, _SET_EXIT, _SET_INTENSITY, _SET_SCOREBOARD, _SET_DELIMITERS, _SET_DELIMCHARS, _SET_WRAP, "
    "_SET_MESSAGE, _SET_MCENTER, _SET_SCROLLBREAK, _SET_COUNT, _SET_CH, _DFSET";
// The counts add up to the 238 that StandardSet expects, an entry without a number counting as
// one. A rule added to the set changes both this text and that total.
const char* const kStdCommands =
    "DO (2), END (2), ENDSEQUENCE, ENDDO, ENDIF, ENDCASE, ENDFOR, NEXT, CALL, STORE, SET (96), ? (2), "
    "EJECT, TEXT (3), CLS, CLEAR (6), @ (14), READ (2), MENU, SAVE (7), RESTORE (3), WAIT (2), ACCEPT, "
    "INPUT, KEYBOARD, RELEASE (4), ERASE, DELETE (4), RENAME, COPY (6), DIR, TYPE (2), REQUEST, CANCEL, "
    "QUIT, RUN (4), !, SELECT (2), USE (2), APPEND (4), PACK, ZAP, UNLOCK (2), COMMIT, GOTO (3), GO (3), "
    "SKIP (4), SEEK, FIND (3), CONTINUE, LOCATE, REPLACE (2), RECALL (2), CREATE, SORT, TOTAL, UPDATE, "
    "JOIN, COUNT, SUM, AVERAGE, LIST, DISPLAY, REPORT, LABEL, CLOSE (8), INDEX (3), REINDEX (2)";
const char* const kClassDefines =
    "SC_CLASS_CH_, SC_SETUP_CH_, SC_EXTENSION, SC_V52_UNDOC, SC_COMPAT_V53, SC_COMPAT_XP, SC_COMPAT_FS, "
    "SC_OO_CH_, SC_MSGLISTALL, SC_MSGLISTCLASS, SC_MSGLISTPURE, SC_OO_CLSTP_EXPORTED, SC_OO_CLSTP_PUBLISHED, "
    "SC_OO_CLSTP_PROTECTED, SC_OO_CLSTP_HIDDEN, SC_OO_CLSTP_CTOR, SC_OO_CLSTP_READONLY, SC_OO_CLSTP_SHARED, "
    "SC_OO_CLSTP_CLASS, SC_OO_CLSTP_SUPER, SC_OO_CLSTP_CLASSCTOR, SC_OO_CLSTP_SYNC, SC_OO_CLSTP_SYMBOL, "
    "SC_OO_CLS_INSTANCED, SC_OO_CLS_CLASSCTOR, SC_OO_CLS_ONERROR_SYMB, SC_OO_CLS_DESTRUC_SYMB, "
    "SC_OO_CLS_REALLOCINIT, SC_OO_MSG_METHOD, SC_OO_MSG_DATA, SC_OO_MSG_CLASSDATA, SC_OO_MSG_INLINE, "
    "SC_OO_MSG_VIRTUAL, SC_OO_MSG_SUPER, SC_OO_MSG_ONERROR, SC_OO_MSG_DESTRUCTOR, SC_OO_PROPERTY, "
    "SC_OO_MSG_PROPERTY, SC_OO_MSG_CLASSPROPERTY, SC_OO_MSG_DELEGATE, SC_OO_DATA_SYMBOL, SC_OO_DATA_VALUE, "
    "SC_OO_DATA_TYPE, SC_OO_DATA_SCOPE, SC_OO_DATA_PERSISTENT, SC_OO_CLSD_SYMBOL, SC_OO_CLSD_VALUE, "
    "SC_OO_CLSD_TYPE, SC_OO_CLSD_SCOPE, SC_OO_MTHD_SYMBOL, SC_OO_MTHD_PFUNCTION, SC_OO_MTHD_DELEGNAME, "
    "SC_OO_MTHD_SCOPE, SC_OO_MTHD_PERSISTENT, SC_OO_MTHD_DELEGOBJ, SC_OO_CLSM_SYMBOL, SC_OO_CLSM_PFUNCTION, "
    "SC_OO_CLSM_SCOPE, SC_OO_MCLSCTOR_INSTANCE, SC_OO_MCLSCTOR_CLONE, FOREACH_BEGIN, FOREACH_ENUMERATE, "
    "FOREACH_END, __SC_CLS_PAR, __SC_CLS_NOINI, SC_CLS_LXO, SC_CLS_CSY, SC_CLS_VO, SC_CLS_TOP, SC_CLS_XB";
// A comma is itself a keyword here: "=, ,, :=" reads as =, then the comma, then :=, with the usual
// separators between them.
const char* const kClassTranslates =
    "( (2), __CLSSETMODULE, __ERR, @, SCCLSCHOICE (5), CREATE, _SC_MEMBER (2), DECLMETH, : (5), EXPORTED, "
    "EXPORT, VISIBLE, PUBLIC, HIDDEN, PRIVATE, PROTECTED, PUBLISHED, =, ,, :=, END";
const char* const kClassCommands =
    "_SC_MEMBER, OVERRIDE (2), EXTEND (14), ENABLE (2), ASSOCIATE, EXTERNAL, CLASS (4), VAR (6), "
    "METHOD (22), EXPORT (2), PROTECT (2), HIDDEN (2), CLASSVAR (2), DATA, CLASSDATA, SYNC, "
    "CLASSMETHOD (3), CONSTRUCTOR (2), INLINE (2), ENDMETHOD, OPERATOR, MESSAGE (17), DELEGATE (4), "
    "ACCESS (5), ASSIGN (4), ON, ERROR (2), DESTRUCTOR (2), ENDCLASS, PROCEDURE (4), DECLARED (2)";
const char* const kLibTranslates = "RGB, NOREF, DLL32, _PARM_BLOCK_10_";
// Holds the library's own rules only; the class commands that come before them in the table are
// skipped by the start index given to keywordRuns.
const char* const kLibCommands =
    "SET (12), REDEFINE (24), DEFINE (22), ACTIVATE (9), DEACTIVATE, INI, GET, ENDINI, MENU (2), "
    "MENUITEM, MRU, SEPARATOR, ENDMENU, ENDSYSMENU, PRINT, PRINTER, PAGE, ENDPAGE, ENDPRINT, ENDPRINTER, "
    "DLL, DLL32, @ (24), ODBC, PLAY, TREE, TREEITEM, ENDTREE, DEFAULT, DO, UNTIL, DATABASE, RELEASE, "
    "OBJECT, ENDOBJECT, CLS, CLEAR, ? (2), READ, SAVE, RESTORE, SAVESCREEN, RESTSCREEN";
const char* const kDotCommands =
    "CLS, BROWSE, EXIT, QUIT, IF, ELSEIF, ELSE, ENDIF, END, DO (2), CASE, OTHERWISE, ENDCASE, CD";
const char* const kRunTranslates = "., AS (4), :, _GET_, IN";
// The list as it stands with WIN defined, 53 rules in all; without WIN the set has 52.
const char* const kRunCommands =
    "_SC_CLASS, _SC_MEMBER, MEMVAR, EXTERNAL, DO (5), IF, ELSEIF, ELSE, ENDIF, END, SWITCH, CASE, "
    "OTHERWISE, DEFAULT, ENDCASE, FOR (3), LOOP, EXIT (2), NEXT, WHILE, ENDDO, TRY, CATCH, FINALLY, BEGIN, "
    "BREAK, RECOVER, WITH, INIT, STATIC (5), PROCEDURE (2), FUNCTION (2), RETURN, PARAMETERS, PRIVATE, "
    "DECLARE, PUBLIC, LOCAL, FIELD, ALERT";

// Rules and their results are kept in separate tables, so differing sizes would mean a rule
// without a result or a result without a rule. A failure is reported at a line in this helper,
// under the name of the test that called it.
void expectEqualSizes(const script::RuleTables& t) {
    EXPECT_EQ(t.defineRules.size(), t.defineResults.size());
    EXPECT_EQ(t.translateRules.size(), t.translateResults.size());
    EXPECT_EQ(t.commandRules.size(), t.commandResults.size());
}

TEST(RuleSets, StandardSet) {
    Preprocessor pp;
    pp.loadStandard();
    const auto& t = pp.tables();
    EXPECT_EQ(t.defineRules.size(), 41u);
    // The standard set consists of defines and commands alone.
    EXPECT_EQ(t.translateRules.size(), 0u);
    EXPECT_EQ(t.commandRules.size(), 238u);
    EXPECT_EQ(names(t.defineRules), kStdDefines);
    EXPECT_EQ(keywordRuns(t.commandRules), kStdCommands);
    expectEqualSizes(t);
}

TEST(RuleSets, InitStandardAddsTheIdentificationNames) {
    Preprocessor pp;
    pp.initStandard();
    // The 41 defines of the standard set and three more, of which __PP__ is one.
    EXPECT_EQ(pp.tables().defineRules.size(), 44u);
    EXPECT_TRUE(pp.isDefined("__PP__"));
}

TEST(RuleSets, ClassSet) {
    Preprocessor pp;
    pp.loadClass();
    const auto& t = pp.tables();
    EXPECT_EQ(t.defineRules.size(), 70u);
    EXPECT_EQ(t.translateRules.size(), 31u);
    EXPECT_EQ(t.commandRules.size(), 115u);
    EXPECT_EQ(names(t.defineRules), kClassDefines);
    EXPECT_EQ(keywordRuns(t.translateRules), kClassTranslates);
    EXPECT_EQ(keywordRuns(t.commandRules), kClassCommands);
    expectEqualSizes(t);
}

TEST(RuleSets, LibrarySetComesAfterTheClassSet) {
    Preprocessor pp;
    pp.loadLibrary();
    const auto& t = pp.tables();
    // Only loadLibrary was called, so it has to bring in the class set by itself.
    EXPECT_TRUE(pp.classLoaded());
    // ASSERT, because the checks below index the tables: with fewer than 71 defines,
    // defineRules[70] would read past the end. Each sum is the class set's count plus the
    // library's own.
    ASSERT_EQ(t.defineRules.size(), 70u + 311u);
    ASSERT_EQ(t.translateRules.size(), 31u + 4u);
    ASSERT_EQ(t.commandRules.size(), 115u + 131u);
    // The class set fills indexes 0 to 69, so this is the library's first define. The 31 and 115
    // below skip the class translates and commands in the same way.
    EXPECT_EQ(t.defineRules[70].keyword, "_LUMTRAX_CH");
    EXPECT_EQ(t.defineRules.back().keyword, "bSETGET");
    EXPECT_EQ(keywordRuns(t.translateRules, 31), kLibTranslates);
    EXPECT_EQ(keywordRuns(t.commandRules, 115), kLibCommands);
    expectEqualSizes(t);
}

TEST(RuleSets, LibraryVersionText) {
    Preprocessor pp;
    pp.loadLibrary();
    // Two rules act on one line: LXVERSION is replaced by its text, and the library's ? command
    // turns the statement into a WQOut call.
    EXPECT_EQ(pp.processLine("? LXVERSION", 1), "WQOut( { \"LXH Pre-release - April 2001\" } )");
}

TEST(RuleSets, DotPromptSet) {
    Preprocessor pp;
    pp.loadDot();
    const auto& t = pp.tables();
    EXPECT_EQ(keywordRuns(t.translateRules), "_GET_");
    // Loading the dot prompt set brings in no other: these 15 are all the commands in the table.
    EXPECT_EQ(t.commandRules.size(), 15u);
    EXPECT_EQ(keywordRuns(t.commandRules), kDotCommands);
}

TEST(RuleSets, RunSetWithAndWithoutWin) {
    Preprocessor without;
    without.loadRun();
    EXPECT_EQ(without.tables().translateRules.size(), 8u);
    EXPECT_EQ(without.tables().commandRules.size(), 52u);
    EXPECT_EQ(without.tables().commandResults.size(), 52u);

    Preprocessor with;
    // Must come before loadRun, since the set takes WIN into account as it loads: 53 commands
    // instead of 52.
    with.define("WIN");
    with.loadRun();
    EXPECT_EQ(with.tables().commandRules.size(), 53u);
    // The additional rule must bring its result with it.
    EXPECT_EQ(with.tables().commandResults.size(), 53u);
    EXPECT_EQ(keywordRuns(with.tables().translateRules), kRunTranslates);
    EXPECT_EQ(keywordRuns(with.tables().commandRules), kRunCommands);
}

TEST(RuleSets, EachSetLoadsOnce) {
    Preprocessor pp;
    pp.loadRun();
    pp.loadRun();
    pp.loadClass();
    pp.loadLibrary();
    pp.loadLibrary();
    // Run, class and library sets once each, 298 in all. loadLibrary finds the class set already
    // there and must not add its 115 again.
    EXPECT_EQ(pp.tables().commandRules.size(), 52u + 115u + 131u);
    pp.resetRules();
    EXPECT_TRUE(pp.tables().commandRules.empty());
    // resetRules must also forget which sets were loaded; otherwise this call would add nothing
    // and the table would stay empty.
    pp.loadRun();
    EXPECT_EQ(pp.tables().commandRules.size(), 52u);
}

TEST(RuleSets, IncludingTheClassHeaderTwiceLoadsItOnce) {
    Preprocessor pp;
    // The names differ only in case and must count as the same header. No such file is written
    // here, yet the include yields the 115 rules of the class set.
    pp.processText("#include \"scclass.ch\"\n#include \"SCCLASS.CH\"\n");
    EXPECT_EQ(pp.tables().commandRules.size(), 115u);
}

TEST(RuleSets, LibraryHeaderUnderTheIncludeFolder) {
    Preprocessor pp;
    // The prefix comes from a callback, here in lower case while the include uses capitals, so the
    // comparison must ignore case for the header to be taken as the library.
    pp.setLibraryHeaderPrefix([] { return std::string("c:\\lx\\"); });
    pp.processText("#include \"C:\\LX\\lumtrax.ch\"\n");
    EXPECT_TRUE(pp.libraryLoaded());
    EXPECT_EQ(pp.tables().commandRules.size(), 115u + 131u);
}

TEST(RuleSets, RunRulesFileInTheCurrentFolderReplacesTheBuiltInSet) {
    auto dir = testsupport::scratchDir();
    auto saved = std::filesystem::current_path();
    // The rules file is looked for in the current folder, so the test moves into the scratch
    // folder and goes back once loadRun has read it.
    std::filesystem::current_path(dir);
    {
        // The inner block closes the stream, so the text is on disk before loadRun opens the file.
        std::ofstream f("rp_run.ch");
        f << "#command SAYHI => QOut( \"hi\" )\n#xtranslate TWICE( <x> ) => (<x>)*2\n";
    }
    Preprocessor pp;
    pp.loadRun();
    std::filesystem::current_path(saved);
    EXPECT_TRUE(pp.runLoaded());
    // One command and one translate instead of 52 and 8: the file takes the place of the built-in
    // set and is not added to it.
    EXPECT_EQ(pp.tables().commandRules.size(), 1u);
    EXPECT_EQ(pp.tables().translateRules.size(), 1u);
    EXPECT_EQ(pp.processLine("SAYHI", 1), "QOut( \"hi\" )");
    // Loaded once: the file is not read again, and an include of it is skipped.
    pp.loadRun();
    // By now the current folder is the old one again. The count must stay at 1, so neither this
    // include nor the second loadRun may bring in the built-in set.
    pp.processText("#include \"rp_run.ch\"\n");
    EXPECT_EQ(pp.tables().commandRules.size(), 1u);
}

}  // namespace
