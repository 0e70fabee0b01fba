// Save string and save text of fonts and brushes: only changed properties, and a loaded
// string gives the properties back.
#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/base/objsave.h"
#include "source/handles.h"

namespace objsave_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;

// Objects are created by calling their class function and sending New, changed through the
// arguments, and written with Save or SaveToText. The round trips cut the class name off the save
// string with afterClassName and send the rest to Load on a default object, whose properties are
// then read. Other tests feed loadObject a string made by hand and check who owns a resized
// brush's bitmap. Each object is released with End by the test that made it.
Value make(const char* cls, std::vector<Value> args) {
    return rt::send(rt::runtime().call(cls), "New", std::span<const Value>(args));
}

// The part of a save string after the class name (count and entries).
std::string afterClassName(const std::string& saved) {
    // The string starts with 'O', two bytes of length and two of name length, low byte first. The
    // casts keep a byte above 127 from turning negative. With a five-letter class name the count
    // starts at offset 10. The string must hold at least five bytes.
    size_t nameLen = static_cast<unsigned char>(saved[3]) | static_cast<unsigned char>(saved[4]) << 8;
    return saved.substr(5 + nameLen);
}

TEST(FontSave, SaveStringLoadsBackIntoADefaultFont) {
    // The fifth argument makes the font bold and the ninth italic; no weight is passed, yet 700 is
    // expected after loading because bold implies it.
    Value arial = make("TFONT", {text("Arial"), num(0), num(-12), Value(), Value::logical(true), Value(), Value(), Value(),
                                 Value::logical(true)});
    std::string saved = rt::send(arial, "Save").str();
    ASSERT_GT(saved.size(), 5u);
    EXPECT_EQ(saved[0], 'O');
    size_t length = static_cast<unsigned char>(saved[1]) | static_cast<unsigned char>(saved[2]) << 8;
    // The stored length leaves out the 'O' and its own two bytes, hence the 3.
    EXPECT_EQ(length, saved.size() - 3);
    EXPECT_NE(saved.find("cFaceName"), std::string::npos);
    EXPECT_EQ(saved.find("nCharSet"), std::string::npos);   // equal to the default: not written

    // Properties equal to their defaults are not in the string, so the target has to be a default
    // font to end up equal to the saved one.
    Value loaded = make("TFONT", {});
    rt::send(loaded, "Load", {Value::string(afterClassName(saved))});
    EXPECT_EQ(win::getData(loaded, "cFaceName").str(), "Arial");
    EXPECT_TRUE(win::getData(loaded, "lBold").asLogical());
    EXPECT_TRUE(win::getData(loaded, "lItalic").asLogical());
    EXPECT_EQ(win::getData(loaded, "nWeight").asInt64(), 700);
    rt::send(loaded, "End");
    rt::send(arial, "End");
}

TEST(FontSave, TextBlockListsTheChangedProperties) {
    Value arial = make("TFONT", {text("Arial"), num(0), num(-12), Value(), Value(), Value(), Value(), Value(), Value(),
                                 Value::logical(true)});
    // An indent of 3 puts the OBJECT line at three spaces and its properties at six, and the
    // object's name gets "::" in front; without the argument, below, the name stands alone at the
    // margin.
    std::string block = rt::send(arial, "SaveToText", {num(3)}).str();
    // Searching backwards from position 0 can only match at the start, so 0 means that the block
    // begins with this text.
    EXPECT_EQ(block.rfind("   OBJECT ::oFont AS TFont\r\n\r\n", 0), 0u) << block;
    EXPECT_NE(block.find("      ::cFaceName = \"Arial\"\r\n"), std::string::npos) << block;
    EXPECT_NE(block.find("      ::lUnderline = .T.\r\n"), std::string::npos) << block;
    EXPECT_EQ(block.find("nCharSet"), std::string::npos) << block;
    // Fourteen characters: the line end (2), the indent (3) and ENDOBJECT (9); nothing follows it,
    // not even a line end.
    EXPECT_EQ(block.substr(block.size() - 14), "\r\n   ENDOBJECT");
    std::string top = rt::send(arial, "SaveToText").str();
    EXPECT_EQ(top.rfind("OBJECT oFont AS TFont\r\n", 0), 0u) << top;
    rt::send(arial, "End");
}

TEST(BrushSave, SaveAndTextOfASolidBrush) {
    Value red = make("TBRUSH", {Value(), num(255)});
    std::string block = rt::send(red, "SaveToText", {num(0)}).str();
    // Compared whole, so any other property written for a solid brush would fail here; 255 is pure
    // red, the low byte of the colour.
    EXPECT_EQ(block, "OBJECT oBrush AS TBrush\r\n\r\n   ::nRGBColor = 255\r\n\r\nENDOBJECT");
    std::string saved = rt::send(red, "Save").str();
    Value loaded = make("TBRUSH", {});
    rt::send(loaded, "Load", {Value::string(afterClassName(saved))});
    EXPECT_EQ(win::getData(loaded, "nRGBColor").asInt64(), 255);
    for (const Value& b : {red, loaded}) rt::send(b, "End");
}

TEST(ObjectLoad, OldStyleNameAndTruncatedStrings) {
    Value pen = make("TPEN", {});
    // count 2: n_Style = 3, then nWidth cut short.
    std::string data = std::string("\x02\x00", 2) + std::string("\x07\x00", 2) + "n_StyleN" + std::string("\x01\x00", 2) +
                       "3" + std::string("\x06\x00", 2) + "nWidthN" + std::string("\x05\x00", 2) + "4";
    // The second entry announces five bytes of value but only "4" follows. The first entry is
    // still applied, and its name n_Style reaches the property nStyle.
    win::loadObject(pen, data);
    EXPECT_EQ(win::getData(pen, "nStyle").asInt64(), 3);
    EXPECT_EQ(win::getData(pen, "nWidth").asInt64(), 1);   // untouched
    win::loadObject(pen, std::string("\x01", 1));          // shorter than the count: nothing
    rt::send(pen, "End");
}

// A stand-in for the bitmap resizer: an exact copy of the bitmap at the asked size.
Value copyBitmap(rt::Frame& f) {
    HANDLE copy = CopyImage(win::toHandle<HANDLE>(f.arg(1)), IMAGE_BITMAP, static_cast<int>(f.arg(2).asInt64()),
                            static_cast<int>(f.arg(3).asInt64()), 0);
    return win::handleValue(copy);
}

TEST(BrushSave, ResizedBrushOwnsItsOwnBitmap) {
    // Defined only when the runtime has no such function yet, so a real resizer takes precedence.
    if (!rt::runtime().symbols.find("RESIZEBITMAP")) rt::runtime().symbols.defineLibrary("RESIZEBITMAP", copyBitmap);
    Value tiled = make("TBRUSH", {text("TILED")});
    Value big = rt::send(tiled, "Resized", {num(16), num(16), num(1)});
    // Resized must answer a new object: if it were the same one, ending it would also end the
    // original.
    ASSERT_FALSE(big.identical(tiled));
    // The handle is kept because it is needed after the brush has been ended.
    HGDIOBJ bmp = win::toHandle<HGDIOBJ>(win::getData(big, "hBitmap"));
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bmp, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_NE(bmp, win::toHandle<HGDIOBJ>(win::getData(tiled, "hBitmap")));
    rt::send(big, "End");
    // A type of 0 means that the handle is no longer a GDI object: End deleted the copy, while the
    // bitmap of the original must remain, as checked next.
    EXPECT_EQ(GetObjectType(bmp), 0u);
    EXPECT_EQ(GetObjectType(win::toHandle<HGDIOBJ>(win::getData(tiled, "hBitmap"))), static_cast<DWORD>(OBJ_BITMAP));
    rt::send(tiled, "End");
}

}  // namespace objsave_test
