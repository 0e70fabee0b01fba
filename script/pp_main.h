// The interpreter's command-line entry PP_MAIN and its switches.
#pragma once

#include <string>
#include <vector>

#include "runtime/frame.h"
#include "runtime/value.h"

namespace script {

struct MainSwitches {
    bool exportHeader = false, quiet = false, stay = false, preprocessOnly = false, run = false, fix = false;
    bool noStandard = false;           // "-U" alone
    std::string standardFile;          // "-U" + file
    std::vector<std::string> defines;  // "-D" + id
    std::vector<std::string> includes; // "-I" + paths
    std::vector<std::string> traces;   // "-D:E", "-D:M", "-D:P"
};

// The switches found in the joined switch arguments (compared upper-cased).
MainSwitches parseSwitches(const std::string& joined);
// An include folder with the trailing "\" it needs.
std::string includeEntry(std::string path);

rt::Value ppMain(rt::Frame& f);

}  // namespace script
