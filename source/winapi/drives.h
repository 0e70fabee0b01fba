// The system's list of logical drives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

// The roots the system lists ("C:\", ...), NUL-separated as it answers them; the buffer is sized
// from the system's own answer, however many drives there are.
std::string logicalDriveStrings();
// Those roots one by one, upper case.
std::vector<std::string> driveRoots(std::string_view systemList);

}  // namespace win
