// The resource tracker's report counted by kind (the text before each line's first comma), to
// compare what a test holds before and after its work.
#pragma once

#include <map>
#include <string>

namespace guitest {

inline std::map<std::string, int> trackedKinds(const std::string& report) {
    std::map<std::string, int> n;
    for (size_t at = 0; at < report.size();) {
        const size_t end = report.find("\r\n", at);
        const std::string line = report.substr(at, end - at);
        ++n[line.substr(0, line.find(','))];
        at = end == std::string::npos ? report.size() : end + 2;
    }
    return n;
}

}  // namespace guitest
