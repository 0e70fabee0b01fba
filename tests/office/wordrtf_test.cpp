// The word-processor stand-in's documents as RTF: what is written is read back the same (text,
// boxes, tables, comments); comments are RTF annotations a reader keeps aside (unrtf shows the
// text without them); edits carry the comments along; what is not a whole RTF is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "source/data/wordrtf.h"
#include "tests/support/command_output.h"

namespace {

using worddoc::Comment;
using worddoc::Document;
using worddoc::ReadResult;

// Width, height and size are written in that order in the box's RTF mark, as the annotation test
// shows with 85.05 28.35 12.
std::shared_ptr<worddoc::Box> box(std::wstring text, double w, double h, double size) {
    auto b = std::make_shared<worddoc::Box>();
    b->text = std::move(text);
    b->width = w;
    b->height = h;
    b->size = size;
    return b;
}
// The comment covers [s, e) of the document's text; s equal to e marks a point with no text under
// it.
std::shared_ptr<Comment> comment(long s, long e, std::wstring text, std::wstring author = L"", std::wstring initials = L"") {
    auto c = std::make_shared<Comment>();
    c->start = s;
    c->end = e;
    c->text = std::move(text);
    // An empty author or initials leaves the default of Comment in place; the annotation test
    // expects those defaults as Nómina and NM.
    if (!author.empty()) c->author = std::move(author);
    if (!initials.empty()) c->initials = std::move(initials);
    return c;
}

void expectSame(const Document& a, const Document& b, const char* what) {
    EXPECT_EQ(a.text, b.text) << what;
    // The sizes are asserted before the loops index both lists. A failed ASSERT leaves only this
    // function, and the caller goes on with its next check.
    ASSERT_EQ(a.boxes.size(), b.boxes.size()) << what;
    for (size_t i = 0; i < a.boxes.size(); ++i) {
        EXPECT_EQ(a.boxes[i]->text, b.boxes[i]->text) << what;
        // Measures are compared exactly, so the writer must put out enough digits for values such
        // as 85.05 to come back unchanged.
        EXPECT_EQ(a.boxes[i]->width, b.boxes[i]->width) << what;
        EXPECT_EQ(a.boxes[i]->height, b.boxes[i]->height) << what;
        EXPECT_EQ(a.boxes[i]->size, b.boxes[i]->size) << what;
    }
    EXPECT_EQ(a.tables, b.tables) << what;
    ASSERT_EQ(a.comments.size(), b.comments.size()) << what;
    for (size_t i = 0; i < a.comments.size(); ++i) {
        const Comment &x = *a.comments[i], &y = *b.comments[i];
        EXPECT_EQ(x.start, y.start) << what << " comment " << i;
        EXPECT_EQ(x.end, y.end) << what << " comment " << i;
        EXPECT_EQ(x.text, y.text) << what;
        EXPECT_EQ(x.author, y.author) << what;
        EXPECT_EQ(x.initials, y.initials) << what;
    }
}

// A contract: two paragraphs and a page, a box, a table, three comments (one over nothing).
Document contract() {
    Document d;
    // Holds what needs special treatment in RTF: paragraph and page breaks, a tab, braces and a
    // backslash that must be escaped, accented letters, a Greek letter and the control character
    // 0x1f.
    d.text = L"Contrato de trabajo\rCláusula primera: el año\f{fin}\t\\ Ωmega\x1f";
    d.boxes = {box(L"Empresa\rNómina S.A.", 85.05, 28.35, 12)};
    d.tables = {{{L"Cargo", L"Analista"}, {L"Sueldo", L"1.000\t€"}}};
    // "Contrato" is [0, 8). The first paragraph has 19 characters and its \r, so the second starts
    // at 20, and "Cláusula primera: el año" ends at 44, just before the page break. The third
    // comment is empty and starts where the second does, which tests the order of the marks.
    d.comments = {comment(0, 8, L"Revisar el título"), comment(20, 44, L"Primera línea\rSegunda", L"José Pérez", L"JP"),
                  comment(20, 20, L"Aquí")};
    return d;
}

TEST(WordRtf, WhatIsWrittenIsReadBackTheSame) {
    Document empty;
    Document trailing;
    trailing.text = L"línea\r\r";
    // "línea" takes 0 to 4 and the two paragraph ends are 5 and 6, so [6, 7) covers only the empty
    // last paragraph.
    trailing.comments = {comment(6, 7, L"la vacía")};
    Document tables;
    // A table without rows, empty cells and a paragraph end inside a cell must each come back as
    // they were, not be dropped or merged.
    tables.tables = {{}, {{L"", L"x"}, {L"a\rb", L""}}, {{L"sola"}}};
    tables.boxes = {box(L"", 0, 0, 12), box(L"\r", 10.5, 3, 9)};
    const struct {
        const char* what;
        Document doc;
    } cases[] = {{"empty", empty}, {"contract", contract()}, {"trailing paragraphs", trailing}, {"tables and boxes", tables}};
    for (const auto& c : cases) {
        const std::string rtf = worddoc::toRtf(c.doc);
        Document back;
        ASSERT_EQ(worddoc::fromRtf(rtf, back), ReadResult::Ok) << c.what << "\n" << rtf;
        expectSame(c.doc, back, c.what);
        // Writing the document read back must give the same bytes, which also catches differences
        // that expectSame does not compare.
        EXPECT_EQ(worddoc::toRtf(back), rtf) << c.what;
    }
}

TEST(WordRtf, CommentsAreRtfAnnotationsAroundTheirText) {
    const std::string rtf = worddoc::toRtf(contract());
    // Marks are numbered by the comment's place in the list, not by where they close: comment 3,
    // over nothing, closes at once inside comment 2, whose note follows only after "año". Ω is
    // written as its code 937 with "?" for readers that cannot show it, and 0x1f as an optional
    // hyphen.
    const char* expected[] = {
        "{\\*\\atrfstart 1}Contrato{\\*\\atrfend 1}{\\*\\atnid NM}{\\*\\atnauthor N\\'f3mina}\\chatn "
        "{\\*\\annotation{\\*\\atnref 1}\\pard\\plain Revisar el t\\'edtulo} de trabajo",
        "{\\*\\atrfstart 2}{\\*\\atrfstart 3}{\\*\\atrfend 3}{\\*\\atnid NM}{\\*\\atnauthor N\\'f3mina}\\chatn "
        "{\\*\\annotation{\\*\\atnref 3}\\pard\\plain Aqu\\'ed}Cl\\'e1usula primera",
        "el a\\'f1o{\\*\\atrfend 2}{\\*\\atnid JP}{\\*\\atnauthor Jos\\'e9 P\\'e9rez}\\chatn "
        "{\\*\\annotation{\\*\\atnref 2}\\pard\\plain Primera l\\'ednea\\par\nSegunda}\\page",
        "\\{fin\\}\\tab \\\\ \\u937?mega\\-\\par\n{\\*\\nmbox 85.05 28.35 12}Empresa\\par\nN\\'f3mina S.A.\\par\n",
        "{\\*\\nmtable}{\\*\\nmrow}{\\*\\nmcell}Cargo\\tab {\\*\\nmcell}Analista\\par\n",
    };
    // Fragments are searched for, so the header around them can change without breaking the test.
    for (const char* e : expected) EXPECT_NE(rtf.find(e), std::string::npos) << e << "\n" << rtf;
}

TEST(WordRtf, UnrtfShowsTheTextBoxesAndTablesAndKeepsTheCommentsAside) {
    std::string version;
    if (!testsupport::commandOutput("unrtf --version", version)) GTEST_SKIP() << "unrtf is not installed";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "wordrtf_contract.rtf";
    {
        // The enclosing block closes the stream, so the whole file is written before unrtf opens
        // it.
        std::ofstream out(file, std::ios::binary);
        out << worddoc::toRtf(contract());
    }
    std::string text;
    ASSERT_TRUE(testsupport::commandOutput("unrtf --text '" + file.string() + "'", text));
    std::filesystem::remove(file);
    // unrtf writes the text in the file's code page.
    for (const char* shown : {"Contrato de trabajo\n", "Cl\xe1usula primera: el a\xf1o", "Empresa\n", "N\xf3mina S.A.\n", "Cargo",
                              "Analista\n"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // Neither the comments' text nor the names of the marks for boxes, cells and annotations may
    // reach the output. "Segunda" is the second paragraph of a comment, which would slip out if
    // its \par ended the note.
    for (const char* hidden : {"Revisar", "Aqu\xed", "Segunda", "nmbox", "nmcell", "atn"})
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << "\n" << text;
}

TEST(WordRtf, EditsCarryTheCommentsAlong) {
    // "uno dos tres" with a comment on "dos" [4, 7).
    const struct {
        // Half-open positions in the text before the edit; start equal to end is a pure insertion.
        long start, end;
        const wchar_t* with;
        long commentStart, commentEnd;
        const char* what;
    } cases[] = {
        {0, 0, L"X", 5, 8, "typed before"},
        {4, 4, L"X", 5, 8, "typed at its start: outside"},
        {7, 7, L"X", 4, 7, "typed at its end: outside"},
        {12, 12, L" más", 4, 7, "appended"},
        {4, 7, L"cuatro", 4, 10, "its text replaced"},
        {0, 4, L"", 0, 3, "the text before removed"},
        {2, 5, L"", 2, 4, "a span over its start removed"},
        {5, 9, L"", 4, 5, "a span over its end removed"},
        {0, 12, L"", 0, 0, "everything removed"},
        {5, 6, L"OS", 4, 8, "a span inside replaced"},
    };
    // Text typed at either edge stays outside the comment, while replacing exactly its text keeps
    // the new text inside: [4, 7) becomes [4, 10) with "cuatro". Where a removal overlaps an edge,
    // that edge goes to the cut: removing [2, 5) takes the start to 2 and the end to 7 - 3 = 4.
    for (const auto& c : cases) {
        Document d;
        d.text = L"uno dos tres";
        d.comments = {comment(4, 7, L"nota")};
        d.replace(c.start, c.end, c.with);
        EXPECT_EQ(d.comments[0]->start, c.commentStart) << c.what;
        EXPECT_EQ(d.comments[0]->end, c.commentEnd) << c.what;
    }
}

TEST(WordRtf, WhatIsNotAWholeRtfIsRefusedAndLeavesTheDocument) {
    // Half of a real document gives a cut with groups still open, beside the short handmade cases.
    const std::string whole = worddoc::toRtf(contract());
    // NotRtf is for bytes that do not begin as RTF. Damaged is for those that do but have unclosed
    // groups, a brace too many, text after the last brace or a backslash with nothing after it.
    const struct {
        std::string bytes;
        ReadResult result;
    } cases[] = {
        {"", ReadResult::NotRtf},
        {"Contrato de trabajo", ReadResult::NotRtf},
        {"PK\x03\x04", ReadResult::NotRtf},
        {whole.substr(0, whole.size() / 2), ReadResult::Damaged},
        {"{\\rtf1 abc}}", ReadResult::Damaged},
        {"{\\rtf1 abc} resto", ReadResult::Damaged},
        {"{\\rtf1 abc\\", ReadResult::Damaged},
        {"{\\rtf1 {{{{{{{{", ReadResult::Damaged},
    };
    for (const auto& c : cases) {
        Document d;
        // In several cases "abc" can be read before the damage shows, so the earlier text must
        // still be there to prove that a failed read changes nothing.
        d.text = L"antes";
        EXPECT_EQ(worddoc::fromRtf(c.bytes, d), c.result) << c.bytes;
        EXPECT_EQ(d.text, L"antes") << c.bytes;
    }
}

TEST(WordRtf, AnotherWritersRtfGivesItsText) {
    Document d;
    ASSERT_EQ(worddoc::fromRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                               "{\\*\\generator Otro;}{\\info{\\title T}}\\pard\\plain\\f0 Hola\\par\r\n"
                               "mundo \\uc1\\u937\\'3f \\'e1\\~fin\\line x}",
                               d),
              ReadResult::Ok);
    // The line break after \par in the file is not text. \~ becomes a no-break space and \line a
    // \v, and the last paragraph gets no \r because no \par ends it.
    EXPECT_EQ(d.text, L"Hola\rmundo Ω á\u00a0fin\vx");
    EXPECT_TRUE(d.boxes.empty());
    EXPECT_TRUE(d.comments.empty());
}

}  // namespace
