// The record of comma-separated fields that a bar writes for each button in its INI file.
#pragma once

#include <string>
#include <vector>

namespace win::inirecord {

// One record of comma-separated fields as SaveIni writes it: a field holding a comma, a double
// quote, a carriage return or a line feed is written between double quotes, with a quote
// doubled and a backslash, a carriage return and a line feed written as \\, \r and \n; any
// other field as it stands.
std::string join(const std::vector<std::string>& fields);
std::vector<std::string> split(const std::string& record);

}  // namespace win::inirecord
