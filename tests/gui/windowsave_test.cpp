// The save formats of windows: the byte strings of arrays and objects, byte for byte, a window
// written and rebuilt whole, the source-like text, and the strings that must not load.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "tests/runtime/error_capture.h"

namespace windowsave_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;
// The length is passed because saved strings hold zero bytes, and a std::string built from the
// pointer alone would end at the first. n leaves out the literal's own terminator.
std::string bytes(const char* s, size_t n) { return std::string(s, n); }

// A window class whose handler methods record what reached them.
std::vector<int64_t> clicks;

// Arguments count from 1, in the order the click block passes them: row, column, key flags.
// Replacing the whole vector means a test sees the latest click, not a sum of several.
Value pulsado(rt::Frame& f) {
    clicks = {f.arg(1).asInt64(), f.arg(2).asInt64(), f.arg(3).asInt64()};
    return Value();
}

// The class is built on the first call and shared by later ones. The arguments are padded with nil
// to 21, so New gets the same number whatever a test gives; a longer list would be cut there. The
// tests use the first five: top, left, bottom, right and title.
Value newSaveWindow(std::vector<Value> args = {}) {
    static const rt::ClassDef* c = [] {
        rt::ClassBuilder b("TSaveWindow", {"TWindow"});
        b.method("Pulsado", pulsado);
        return b.build();
    }();
    Value w = rt::newObject(c);
    args.resize(21);
    return rt::send(w, "New", std::span<const Value>(args));
}

// Each test that makes a window ends it here by its handle, a rebuilt one as well as the one it
// was saved from.
void close(const Value& w) { DestroyWindow(win::windowOf(w)); }

TEST(ArraySave, TwoElementsByteForByteAndBack) {
    std::string saved = call("ASAVE", {Value::array({num(1), text("ab")})}).str();
    // 'A', a two-byte length with the low byte first, a two-byte item count, then the items as
    // type letter, two-byte length and text. The length counts what follows it: 2 for the count, 4
    // for N "1" and 5 for C "ab" make 11 (0x0b), and with the 3 bytes before them 14. The literal
    // is split because a hex escape takes in every hex digit after it: "\x00ab" would be one
    // escape.
    EXPECT_EQ(saved, bytes("A\x0b\x00\x02\x00N\x01\x00"
                           "1C\x02\x00"
                           "ab",
                           14));
    Value back = call("AREAD", {text(saved)});
    ASSERT_TRUE(back.isArray());
    ASSERT_EQ(back.arr()->size(), 2u);
    EXPECT_EQ(back.arr()->items[0].asInt64(), 1);
    EXPECT_EQ(back.arr()->items[1].str(), "ab");
}

TEST(ArraySave, NestedArraysLogicalsAndNilComeBack) {
    Value inner = Value::array({Value::logical(true), text("x")});
    std::string saved = call("ASAVE", {Value::array({num(-2), inner, Value::logical(false), Value()})}).str();
    Value back = call("AREAD", {text(saved)});
    ASSERT_EQ(back.arr()->size(), 4u);
    EXPECT_EQ(back.arr()->items[0].asInt64(), -2);
    ASSERT_TRUE(back.arr()->items[1].isArray());
    EXPECT_TRUE(back.arr()->items[1].arr()->items[0].asLogical());
    EXPECT_EQ(back.arr()->items[1].arr()->items[1].str(), "x");
    EXPECT_FALSE(back.arr()->items[2].asLogical());
    EXPECT_TRUE(back.arr()->items[3].isNil());   // "U": no type the format rebuilds
}

TEST(ArraySave, ADamagedStringGivesItsWholeItemsOnly) {
    std::string saved = call("ASAVE", {Value::array({num(7), text("abcdef")})}).str();
    // The last item still claims 6 characters but 4 are left, so it is dropped whole rather than
    // given back as "abcd". The item before it is complete and stays.
    Value back = call("AREAD", {text(saved.substr(0, saved.size() - 2))});
    ASSERT_TRUE(back.isArray());
    ASSERT_EQ(back.arr()->size(), 1u);
    EXPECT_EQ(back.arr()->items[0].asInt64(), 7);
}

TEST(ArraySave, AnItemTooLongForItsLengthIsRefused) {
    rt::testing::ErrorCapture capture;
    // 40000 is more than a signed 16-bit length can hold (32767), though an unsigned one could.
    // The save must raise one error and give no text, not a string with a wrapped length.
    Value saved = call("ASAVE", {Value::array({text(std::string(40000, 'x'))})});
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), "ASAVE");
    EXPECT_FALSE(saved.isString() && saved.strLen() > 0);
}

TEST(ObjectSave, ANameThatIsNoClassRunsNothing) {
    static int calls = 0;
    rt::runtime().symbols.defineLibrary("ZAPME", [](rt::Frame&) {
        ++calls;
        return Value();
    });
    // An object is 'O', the two-byte length, the class name with its own length, then the entry
    // count: 2 + 5 + 2 = 9, here with no entries. The name belongs to a function that exists, so a
    // reader that simply called what it is named would raise the counter.
    std::string zap = bytes("O\x09\x00\x05\x00ZAPME\x00\x00", 12);
    EXPECT_TRUE(call("OREAD", {text(zap)}).isNil());
    EXPECT_EQ(calls, 0);
    // A class name loads: a font with its face name.
    std::string font = bytes("O\x1c\x00\x05\x00TFONT\x01\x00\x09\x00"
                             "cFaceNameC\x05\x00"
                             "Arial",
                             31);
    Value loaded = call("OREAD", {text(font)});
    ASSERT_TRUE(loaded.isObject());
    EXPECT_EQ(win::getData(loaded, "cFaceName").str(), "Arial");
    rt::send(loaded, "End");
}

TEST(WindowSave, AWindowLikeItsDefaultsSavesNoEntries) {
    Value w = newSaveWindow();
    std::string saved = rt::send(w, "Save").str();
    // Entries are written for values that differ from the defaults, so a plain window is its class
    // name and a count of zero: 2 + 11 + 2 = 15 (0x0f), 18 bytes in all. The name comes out in
    // capitals.
    EXPECT_EQ(saved, bytes("O\x0f\x00\x0b\x00TSAVEWINDOW\x00\x00", 18));
    close(w);
}

TEST(WindowSave, CaptionColoursArrayNestedFontAndClickComeBack) {
    Value w = newSaveWindow({num(1), num(1), num(10), num(40), text(rt::uiText<u8"Nómina">)});
    rt::send(w, "SetColor", {num(255), num(65535)});
    // An array inside an array makes the reader return from the inner level to the outer, and the
    // font below does the same with an object inside an object.
    win::setData(w, "Cargo", Value::array({num(1), text("ab"), Value::array({Value::logical(true)})}));
    Value arial = rt::send(rt::runtime().call("TFONT"), "New", {text("Arial"), num(0), num(-16), Value(), Value::logical(true)});
    rt::send(w, "SetFont", {arial});
    win::setData(w, "OnClick", text("Pulsado"));
    std::string saved = rt::send(w, "Save").str();
    ASSERT_GT(saved.size(), 5u);
    EXPECT_EQ(saved[0], 'O');
    // The stored length leaves out the type letter and the length itself, hence the 3. The casts
    // to unsigned char matter where char is signed: a byte of 0x80 or more would otherwise widen
    // to a negative number and spoil the sum.
    EXPECT_EQ(static_cast<size_t>(static_cast<unsigned char>(saved[1]) | static_cast<unsigned char>(saved[2]) << 8),
              saved.size() - 3);
    EXPECT_EQ(saved.substr(3, 13), bytes("\x0b\x00TSAVEWINDOW", 13));
    // A click handler is saved as the name of its method, a text entry: 2 + 7 for "OnClick", then
    // 1 + 2 + 7 for C and "Pulsado", 19 bytes. Loading turns that name back into a block that
    // sends to the rebuilt window.
    EXPECT_NE(saved.find(bytes("\x07\x00OnClickC\x07\x00Pulsado", 19)), std::string::npos);

    Value back = call("OREAD", {text(saved)});
    ASSERT_TRUE(back.isObject());
    EXPECT_EQ(rt::send(back, "cTitle").str(), rt::uiText<u8"Nómina">);
    EXPECT_EQ(win::getData(back, "nClrText").asInt64(), 255);
    EXPECT_EQ(win::getData(back, "nClrPane").asInt64(), 65535);
    Value cargo = win::getData(back, "Cargo");
    ASSERT_TRUE(cargo.isArray());
    ASSERT_EQ(cargo.arr()->size(), 3u);
    EXPECT_EQ(cargo.arr()->items[1].str(), "ab");
    EXPECT_TRUE(cargo.arr()->items[2].arr()->items[0].asLogical());
    Value font = win::getData(back, "oFont");
    ASSERT_TRUE(font.isObject());
    EXPECT_EQ(win::getData(font, "cFaceName").str(), "Arial");
    EXPECT_TRUE(win::getData(font, "lBold").asLogical());
    Value onClick = win::getData(back, "OnClick");
    ASSERT_TRUE(onClick.deref().isBlock());
    // Emptied first, so the numbers compared below can come from this block alone.
    clicks.clear();
    rt::runtime().evalBlock(onClick, {num(5), num(7), num(1)});
    EXPECT_EQ(clicks, (std::vector<int64_t>{5, 7, 1}));
    rt::send(arial, "End");
    close(w);
    close(back);
}

TEST(WindowSave, TextOfAWindowWithAnArrayAndAClick) {
    Value w = newSaveWindow();
    rt::send(w, "SetText", {text("Hola")});
    win::setData(w, "cVarName", text("oMain"));
    win::setData(w, "Cargo", Value::array({num(1), text("a"), Value::logical(true)}));
    win::setData(w, "OnClick", text("Pulsado"));
    EXPECT_EQ(rt::send(w, "SaveToText").str(),
              "OBJECT oMain AS TSAVEWINDOW\r\n\r\n"
              "   ::cTitle = \"Hola\"\r\n"
              "   ::cVarName = \"oMain\"\r\n"
              "   ::Cargo = Array( 3 )\r\n\r\n"
              "   ::Cargo[ 1 ] = 1\r\n"
              "   ::Cargo[ 2 ] = \"a\"\r\n"
              "   ::Cargo[ 3 ] = .T.\r\n"
              "\r\n"
              "   ::OnClick = { | nRow, nCol, nKeyFlags |  ::Pulsado( nRow, nCol, nKeyFlags ) }\r\n"
              "\r\nENDOBJECT");
    // The third argument is the indent, here two spaces. A nested array gets no line of its own,
    // its elements carry both subscripts, and nil is written out. The "Array( 3 )" line above is
    // not part of what ATOTEXT returns.
    EXPECT_EQ(call("ATOTEXT", {Value::array({Value::array({text("b")}), Value()}), text("aX"), num(2)}).str(),
              "  ::aX[ 1 ][ 1 ] = \"b\"\r\n  ::aX[ 2 ] = nil\r\n");
    close(w);
}

TEST(WindowSave, ANestedFontIsWrittenInsideTheWindowsText) {
    Value w = newSaveWindow();
    Value arial = rt::send(rt::runtime().call("TFONT"), "New", {text("Arial"), num(0), num(-16)});
    rt::send(w, "SetFont", {arial});
    std::string block = rt::send(w, "SaveToText").str();
    // The inner object is indented three more spaces and named by the window's variable that holds
    // it. The leading line break is part of the search, so a match further along a line does not
    // count.
    EXPECT_NE(block.find("\r\n   OBJECT ::oFont AS TFont\r\n\r\n      ::cFaceName = \"Arial\"\r\n"), std::string::npos)
        << block;
    EXPECT_NE(block.find("\r\n   ENDOBJECT\r\n"), std::string::npos) << block;
    rt::send(arial, "End");
    close(w);
}

TEST(WindowSave, GeneratedProgramRecreatesTheWindow) {
    Value w = newSaveWindow({num(1), num(1), num(10), num(40), text("Hola")});
    std::string prg = rt::send(w, "cGenPrg").str();
    std::vector<std::string> lines;
    // The condition sets end before the body uses it, and adding 2 steps over the line break. Text
    // after the last break would not be collected, which is why the check on the program's ending
    // is made separately.
    for (size_t at = 0, end; (end = prg.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(prg.substr(at, end - at));
    std::string rule = "//" + std::string(76, '-') + "//";
    std::vector<std::string> expected = {"#include \"Lumtrax.ch\"", "static oWnd", rule, "function Main()",
                                         "   local oBrush", "(the brush's own line)",
                                         "   DEFINE WINDOW oWnd TITLE \"Hola\" ;", "      FROM   1,   1 TO  10,  40 ;",
                                         "      BRUSH oBrush", "   ACTIVATE WINDOW oWnd", "return nil", rule};
    ASSERT_EQ(lines.size(), expected.size()) << prg;
    for (size_t i = 0; i < lines.size(); ++i)
        if (i != 5) {
            EXPECT_EQ(lines[i], expected[i]);
        }
    EXPECT_EQ(lines[5].rfind("DEFINE BRUSH oBrush", 0), 0u) << lines[5];
    EXPECT_TRUE(prg.ends_with(rule + "\r\n"));
    close(w);
}

TEST(WindowSave, GenDbfMakesTheFifteenFieldsAndNoRows) {
    Value w = newSaveWindow();
    std::string file = "winsave_gendbf.dbf";
    // A table left by an earlier run is removed first, so what is opened below must come from
    // GenDbf.
    std::remove(file.c_str());
    rt::send(w, "GenDbf", {text(file)});
    call("DBUSEAREA", {Value::logical(true), Value(), text(file), text("GENDBF")});
    Value fields = call("DBSTRUCT", {});
    ASSERT_TRUE(fields.isArray());
    ASSERT_EQ(fields.arr()->size(), 15u);
    EXPECT_EQ(fields.arr()->items[0].arr()->items[0].str(), "CONTROL");
    // A DBSTRUCT row is name, type, length and decimals, so index 2 is the length, and items[7] is
    // the eighth field.
    EXPECT_EQ(fields.arr()->items[7].arr()->items[2].asInt64(), 15);   // STYLE N15
    EXPECT_EQ(fields.arr()->items[14].arr()->items[0].str(), "FNTITALIC");
    EXPECT_EQ(call("LASTREC", {}).asInt64(), 0);
    // Closed before the delete, since Windows normally refuses to remove a file that is still
    // open.
    call("DBCLOSEAREA", {});
    std::remove(file.c_str());
    close(w);
}

}  // namespace windowsave_test
