// Windows version names (winversion.h).
#include "runtime/lib/winversion.h"

namespace rt {

namespace {

// Maps a platform number and a version pair to a display name by exact match in one table per
// platform, with an empty string when nothing matches.
constexpr unsigned kPlatformWindows = 1;   // the 95 family
constexpr unsigned kPlatformNt = 2;

struct NamedVersion {
    unsigned major, minor;
    const char* name;
};

constexpr NamedVersion kNtVersions[] = {{6, 1, "7"}, {6, 0, "Vista"}, {5, 2, "Server 2003"}, {5, 1, "XP"}, {5, 0, "2000"}};
constexpr NamedVersion kWindowsVersions[] = {{4, 90, "ME"}, {4, 10, "98"}, {4, 0, "95"}};

}  // namespace

std::string windowsVersionName(unsigned platform, unsigned major, unsigned minor) {
    if (platform == kPlatformNt) {
        // Tested ahead of the table, so 4.0 is "NT" here but "95" on platform 1.
        if (major <= 4) return "NT";
        for (const NamedVersion& v : kNtVersions)
            if (v.major == major && v.minor == minor) return v.name;
    } else if (platform == kPlatformWindows) {
        for (const NamedVersion& v : kWindowsVersions)
            if (v.major == major && v.minor == minor) return v.name;
    }
    return "";
}

}  // namespace rt
