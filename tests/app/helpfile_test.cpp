// The help file an installation gets: DarOziDi.chm in the program folder, its pages read back
// with the system's CHM reader (extract_chmLib, Debian libchm-bin): the main page, and a page
// for every entry of the main menu that links back to it and that the main page links to.
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "app/demo/demo.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/tables/workarea.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class HelpFilePages : public DemoFolderTest {
protected:
    app::demo::Options options() const override { return {1, 0}; }
};

// Every page of a folder by file name, with its title.
[[maybe_unused]] std::map<std::string, std::string> pageTitles(const fs::path& folder, const std::function<std::string(const fs::path&)>& read) {
    std::map<std::string, std::string> titles;
    const std::regex title("<title>([^<]*)</title>");
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".html") continue;
        std::smatch m;
        const std::string page = read(e.path());
        if (std::regex_search(page, m, title)) titles[e.path().filename().string()] = m[1];
    }
    return titles;
}

TEST_F(HelpFilePages, ItsPagesAreTheMainPageAndOnePerMenuEntry) {
#ifdef _WIN32
    GTEST_SKIP() << "the CHM reader is a program of the build machine";
#else
    const fs::path chm = folder() / app::demo::kHelpFile;
    ASSERT_TRUE(fs::exists(chm));
    if (std::system("command -v extract_chmLib >/dev/null 2>&1") != 0) GTEST_SKIP() << "libchm-bin is not installed";
    const fs::path pages = folder() / "ayuda";
    ASSERT_EQ(std::system(("extract_chmLib '" + chm.string() + "' '" + pages.string() + "' >/dev/null 2>&1").c_str()), 0);
    const std::map<std::string, std::string> titles = pageTitles(pages, [](const fs::path& p) { return readFile(p); });
    const std::string index = readFile(pages / "index.html");
    ASSERT_FALSE(index.empty()) << "no main page";
    EXPECT_NE(index.find(std::string("<h1>") + rt::uiText<u8"Sistema de Nómina Kestrune 2013"> + "</h1>"), std::string::npos);

    // Every item of the menu table (type "1") has its page, titled as the item without its
    // hot-key mark, which the main page links to and which says what the entry does.
    call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text("nmMenu.ini"), text("MENU"), rt::Value::logical(true)});
    namespace cur = rt::tables::current;
    int items = 0;
    for (cur::goTop(); !cur::eof(); cur::skip()) {
        if (rt::lib::trimmed(cur::fieldGet(cur::fieldPos("TYPE")).str()) != "1") continue;
        std::string entry = rt::lib::trimmed(cur::fieldGet(cur::fieldPos("TEXT")).str());
        std::erase(entry, '&');
        ++items;
        std::string page;
        for (const auto& [file, title] : titles)
            if (title == entry) page = file;
        ASSERT_FALSE(page.empty()) << "no help page for the menu entry " << entry;
        EXPECT_NE(index.find("href=\"" + page + "\""), std::string::npos) << page;
        const std::string body = readFile(pages / page);
        EXPECT_NE(body.find("<h1>" + entry + "</h1>"), std::string::npos) << page;
        EXPECT_NE(body.find("href=\"index.html\""), std::string::npos) << page;
        EXPECT_GT(body.size(), 300u) << page;
    }
    call("DBCLOSEALL");
    EXPECT_GT(items, 40);
    EXPECT_EQ(titles.size(), static_cast<size_t>(items) + 1);   // the main page and one per entry
#endif
}

}  // namespace
}  // namespace apptest
