// Windows version names: every named version, the family boundaries, and the versions the
// table does not know (6.2 and later among them).
#include <gtest/gtest.h>

#include "runtime/lib/winversion.h"

namespace {

struct VersionCase {
    unsigned platform, major, minor;
    const char* name;
};

TEST(WindowsVersionName, NamesEachKnownVersionAndNothingElse) {
    const VersionCase cases[] = {
        {2, 6, 1, "7"},   {2, 6, 0, "Vista"}, {2, 5, 2, "Server 2003"}, {2, 5, 1, "XP"}, {2, 5, 0, "2000"},
        {2, 4, 0, "NT"},  {2, 3, 51, "NT"},   {1, 4, 90, "ME"},         {1, 4, 10, "98"}, {1, 4, 0, "95"},
        {2, 6, 2, ""},    {2, 6, 3, ""},      {2, 10, 0, ""},           {2, 5, 3, ""},    {1, 4, 91, ""},
        {1, 5, 0, ""},    {0, 6, 1, ""},      {3, 6, 1, ""},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(rt::windowsVersionName(c.platform, c.major, c.minor), c.name)
            << "platform " << c.platform << ", " << c.major << "." << c.minor;
}

}  // namespace
