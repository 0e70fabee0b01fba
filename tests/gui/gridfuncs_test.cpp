// The grid's functions callable by name: FDEBUG appends one line per call to "Debug.log" in
// the current folder, the value converted to text and the line ended by CR LF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"

namespace gridfuncs_test {

using namespace guitest;
using rt::lib::text;
using rt::Value;

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(GridFuncs, FDebugAppendsALinePerCallToDebugLog) {
    const std::filesystem::path log = std::filesystem::current_path() / "Debug.log";
    std::filesystem::remove(log);
    call("FDEBUG", {num(42)});
    call("FDEBUG", {text("hola")});
    const std::string written = fileText(log);
    std::filesystem::remove(log);
    const size_t first = written.find("\r\n");
    ASSERT_NE(first, std::string::npos) << written;
    const std::string one = written.substr(0, first), two = written.substr(first + 2);
    EXPECT_EQ(one.substr(one.rfind(' ') + 1), "42") << one;
    ASSERT_GE(two.size(), 2u);
    EXPECT_EQ(two.substr(two.size() - 2), "\r\n") << "every line ends with CR LF";
    EXPECT_EQ(two.substr(two.rfind(' ', two.size() - 3) + 1), "hola\r\n") << two;
    EXPECT_EQ(written.find("\r\n", first + 2), written.size() - 2) << "two lines";
}

}  // namespace gridfuncs_test
