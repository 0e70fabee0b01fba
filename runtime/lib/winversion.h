// The name the window library gives a Windows version (CWINVERSION): portable, so the table
// is tested natively.
#pragma once

#include <string>

namespace rt {

// Platform 2 (the NT family): "7" for 6.1, "Vista" 6.0, "Server 2003" 5.2, "XP" 5.1, "2000"
// 5.0, "NT" for 4 and below; platform 1: "ME" for 4.90, "98" 4.10, "95" 4.0; "" for any other
// version, 6.2 and later among them (the system reports 6.2 to programs that do not declare
// a newer one).
std::string windowsVersionName(unsigned platform, unsigned major, unsigned minor);

}  // namespace rt
