// The main menu from the menu table: rows to a description, the operator's rights, the
// bookkeeping the rights editor and the toolbar read, and the rows that never stop the start.
#include "app/shell/mainmenu.h"

#include <filesystem>

#include "app/demo/demo.h"
#include "app/shell/errorhandler.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::MenuEntry;
using rt::Value;

struct Row {
    const char* type;
    const char* text;
    const char* action = "";
    const char* field = "";
    const char* position = "";
    bool deleted = false;
    int menuPosition = 0;   // POSITION; 0: ten more than the row before
};

// A maker that records what it is asked: "[" begins, "]" ends, "-" separators, "+caption"
// items; disabled items by caption.
class RecordingMaker : public app::MenuMaker {
public:
    void begin(const app::MenuColours* c) override { calls += c ? "[" : "<"; }
    Value addItem(const MenuEntry& e) override {
        calls += "+" + e.text;
        return text(e.text);
    }
    void addSeparator() override { calls += "-"; }
    Value end() override {
        calls += "]";
        return text("menu");
    }
    void disable(const Value& item) override { disabled.push_back(item.str()); }

    std::string calls;
    std::vector<std::string> disabled;
};

class MainMenu : public AppTest {
protected:
    void writeMenu(const std::vector<Row>& rows) {
        const app::tables::TableDef* def = app::tables::findTable("nmMenu.ini");
        ASSERT_NE(def, nullptr);
        app::Table::create(def->file, app::tables::structureOf(*def));
        app::ScopedTable t(def->file, "Menu", false);
        ASSERT_TRUE(t.open());
        int position = 0;
        for (const Row& r : rows) {
            t->append();
            position = r.menuPosition ? r.menuPosition : position + 10;
            t->put("POSITION", num(position));
            t->put("TYPE", text(r.type));
            t->put("TEXT", text(r.text));
            t->put("ACTION", text(r.action));
            t->put("N_VEC", text(r.field));
            t->put("NUM_MEN", text(r.position));
            t->put("MEN_H", text("02"));
            t->put("MEN_V", text("01"));
            t->put("TIP_MEN", text("T"));
            t->put("MNU", text("1"));
            if (r.deleted) t->remove();
        }
    }
    static Value rights(std::initializer_list<std::pair<const char*, const char*>> fields) {
        std::vector<Value> pairs;
        for (const auto& [name, value] : fields) pairs.push_back(Value::array({text(name), text(value)}));
        return Value::array(std::move(pairs));
    }
};

TEST(MenuRights, FromTheOperatorsFieldAtNumMen) {
    Value prior = Value::array({Value::array({text("CLAVE"), text("X")}), Value::array({text("V05"), text("1 0911")}),
                                Value::array({text("V01"), text("0111")})});
    struct Case {
        Value prior;
        const char* field;
        const char* position;
        int right;
        bool known;
    } cases[] = {
        {prior, "", "01", 1, true},             // no field: always allowed
        {text("1"), "V05", "01", 1, true},      // no operators: every item allowed
        {prior, "V05", "01", 1, true},
        {prior, "V05", "02", 1, true},          // a blank is allowed
        {prior, "V05", "03", 0, true},
        {prior, "V05", "04", 9, true},
        {prior, "v01", "01", 0, true},          // the field's name whatever its case
        {prior, "V05", "09", 1, true},          // past the text: blank
        {prior, "V99", "01", 0, false},         // no such field: denied and reported
    };
    for (const Case& c : cases) {
        bool known = true;
        EXPECT_EQ(app::menuRight(c.prior, c.field, c.position, known), c.right) << c.field << " " << c.position;
        EXPECT_EQ(known, c.known) << c.field << " " << c.position;
    }
}

TEST_F(MainMenu, RowsBuildTheMenuWithRightsAndBookkeeping) {
    writeMenu({{"0", "&Empresa"},
               {"1", "&Seleccionar", "{|| SELEEMPR() }"},
               {"1", "Borrada", "{|| .T. }", "", "", true},
               {"2", ""},
               {"1", "&Trabajadores", "{|| DATOSEMPL() }", "V01", "01"},
               {"3", ""},
               {"0", "&Procesos"},
               {"1", rt::uiText<u8"&Actualizar Nómina">, "{|| NOM0501() }", "V01", "02"},
               {"9", "ignorada"},
               {"3", ""}});
    app::setPublic("G_PRIOR", rights({{"V01", "01"}}));
    RecordingMaker maker;
    Value menu = app::buildMainMenu(maker);
    EXPECT_EQ(menu.str(), "menu");
    EXPECT_EQ(maker.calls, "<+&Empresa[+&Seleccionar-+&Trabajadores]+&Procesos[+" +
                               std::string(rt::uiText<u8"&Actualizar Nómina">) + "]]");
    EXPECT_EQ(maker.disabled, std::vector<std::string>{"&Trabajadores"});
    EXPECT_TRUE(app::logicalVar("LDISABLBTNFICHTRN"));
    EXPECT_FALSE(app::logicalVar("LDISABLBTNACTUNOM"));
    Value elmenu = app::var("AELMENU");
    ASSERT_EQ(elmenu.arr()->size(), 3u);
    const auto& second = elmenu.arr()->items[1].arr()->items;
    EXPECT_EQ(second[0].str(), "Trabajadores");
    EXPECT_EQ(second[1].str(), "0201T01");
    EXPECT_EQ(second[2].str(), "V01");
    EXPECT_EQ(app::var("AMENUS").arr()->size(), 3u);
    EXPECT_EQ(app::var("OITEM").arr()->size(), 500u);
    EXPECT_EQ(app::var("OITEM").arr()->items[2].str(), rt::uiText<u8"&Actualizar Nómina">);
    EXPECT_EQ(app::var("CCLRMENU").asInt64(), 16448250);
}

// The rows come in POSITION order whatever order they were written in; equal positions keep
// the order of their records, and a deleted row is left out wherever it stands.
TEST_F(MainMenu, RowsComeInPositionOrderNotInRecordOrder) {
    writeMenu({{"3", "", "", "", "", false, 90},
               {"1", "Tercera", "", "", "", false, 40},
               {"0", "&Menu", "", "", "", false, 5},
               {"1", "Primera", "", "", "", false, 20},
               {"1", "Borrada", "", "", "", true, 10},
               {"1", "Segunda", "", "", "", false, 20},
               {"2", "", "", "", "", false, 30},
               {"1", "Cuarta", "", "", "", false, 60}});
    app::setPublic("G_PRIOR", text("1"));
    RecordingMaker maker;
    app::buildMainMenu(maker);
    EXPECT_EQ(maker.calls, "<+&Menu[+Primera+Segunda-+Tercera+Cuarta]]");
    const auto& slots = app::var("OITEM").arr()->items;
    EXPECT_EQ(slots[0].str(), "Primera");
    EXPECT_EQ(slots[3].str(), "Cuarta");
    EXPECT_TRUE(std::filesystem::exists(folder() / "nmMenux1.cdx"));
}

// The main window builds its menu leaving the index for later: the index is then neither
// deleted nor made, and built later it is the file ACTIVAMENU makes with the menu.
TEST_F(MainMenu, TheIndexLeftForLaterIsTheOneActivamenuBuilds) {
    writeMenu({{"0", "&Menu", "", "", "", false, 50},
               {"1", "Segunda", "", "", "", false, 30},
               {"1", "Borrada", "", "", "", true, 20},
               {"1", "Primera", "", "", "", false, 10},
               {"3", "", "", "", "", false, 90}});
    app::setPublic("G_PRIOR", text("1"));
    const std::filesystem::path index = folder() / "nmMenux1.cdx";
    RecordingMaker withIndex;
    app::buildMainMenu(withIndex);
    ASSERT_TRUE(std::filesystem::exists(index));
    const std::string built = readFile(index);
    std::filesystem::remove(index);
    RecordingMaker withoutIndex;
    app::buildMainMenu(withoutIndex, app::MenuIndex::LeftForLater);
    EXPECT_EQ(withoutIndex.calls, withIndex.calls);
    EXPECT_FALSE(std::filesystem::exists(index));
    app::rebuildMenuIndex();
    ASSERT_TRUE(std::filesystem::exists(index));
    EXPECT_EQ(readFile(index), built);
}

TEST_F(MainMenu, WithoutOperatorsEveryItemIsEnabled) {
    writeMenu({{"1", "&Trabajadores", "{|| DATOSEMPL() }", "V01", "01"}, {"1", "&Restaurar General", "", "V04", "06"}});
    app::setPublic("G_PRIOR", text("1"));
    RecordingMaker maker;
    app::buildMainMenu(maker);
    EXPECT_TRUE(maker.disabled.empty());
    EXPECT_FALSE(app::logicalVar("LDISABLBTNFICHTRN"));
    EXPECT_FALSE(app::logicalVar("LDISABLBTNBACKUP"));
}

// A row naming no field of the rights, an action that does not compile and a 501st item are
// built disabled and logged; the rest of the menu is whole, and an action calling a function
// not present compiles (it fails only when chosen).
TEST_F(MainMenu, BadRowsDisableTheirItemAndAreLogged) {
    std::vector<Row> rows{{"1", "Campo", "{|| .T. }", "V77", "01"},
                          {"1", "Roto", "{|| ( }"},
                          {"1", "Futura", "{|| FUNCIONQUENOEXISTE() }"},
                          {"1", "Simple", "SELEEMPR()"}};
    for (int i = 0; i < app::kMaxMenuItems - 4; ++i) rows.push_back({"1", "Relleno", ""});
    rows.push_back({"1", "Sobrante", ""});
    writeMenu(rows);
    app::setPublic("G_PRIOR", rights({{"V01", "1"}}));
    RecordingMaker maker;
    app::buildMainMenu(maker);
    EXPECT_EQ(maker.disabled, (std::vector<std::string>{"Campo", "Roto", "Sobrante"}));
    EXPECT_EQ(app::var("AMENUS").arr()->size(), 501u);
    EXPECT_EQ(app::var("OITEM").arr()->items[499].str(), "Relleno");
    app::MenuDescription d = app::readMenuTable();
    EXPECT_TRUE(d.entries[2].action.isBlock());
    EXPECT_TRUE(d.entries[3].action.isBlock());
    rt::runtime().evalBlock(d.entries[2].action);   // chosen: it says so rather than failing
    EXPECT_NE(port().last().message.find(rt::uiText<u8"no está disponible">), std::string::npos) << port().last().message;
    EXPECT_TRUE(std::filesystem::exists(app::errorLogFolder() + "/Error.Dbf") ||
                std::filesystem::exists(folder() / "Error" / "Error.Dbf") || std::filesystem::exists(folder() / "ERROR" / "ERROR.DBF"));
}

// The demo's menu: every action compiles, and the items the toolbar and the rights editor
// know are where they look for them.
TEST_F(MainMenu, TheDemoMenuIsWhole) {
    std::string error;
    ASSERT_TRUE(app::demo::writeProgramMenu(error)) << error;
    app::setPublic("G_PRIOR", text("1"));
    app::MenuDescription d = app::readMenuTable();
    std::vector<std::string> captions;
    for (const MenuEntry& e : d.entries) {
        EXPECT_TRUE(e.fault.empty()) << e.text << ": " << e.fault;
        if (e.kind == MenuEntry::Kind::Item) captions.push_back(e.text);
        if (e.text == "&Trabajadores") {
            EXPECT_EQ(e.field, "V01");
            EXPECT_EQ(e.code.substr(5), "01");
        }
    }
    for (const char* wanted : {"&Trabajadores", rt::uiText<u8"&Actualizar Nómina">, rt::uiText<u8"&Reversar Actualización">,
                               "&Restaurar General"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), wanted), captions.end()) << wanted;
}

}  // namespace
}  // namespace apptest
