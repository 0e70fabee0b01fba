// The swap list of a company folder.
#include "app/shell/swaplist.h"

#include <sstream>

#include "app/shell/appfiles.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"

namespace app {

namespace {

namespace fio = rt::fileio;

using appfiles::native;
using appfiles::exists;
using appfiles::eraseIfThere;

// The pairs come back in file order, which is the order they are applied in. A line
// "PUENTE.DBF|X.DBF" gives the staged name before the bar and the live name after it; a line
// without a bar is skipped.
SwapPairs readSwapList(const std::string& folder) {
    std::string body;
    SwapPairs out;
    if (fio::readWhole(native(folder + kSwapList), body) != 0) return out;
    std::istringstream in(body);
    std::string line;
    while (std::getline(in, line)) {
        // getline stops at the line feed, so the carriage return would otherwise stay on the live
        // name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t bar = line.find('|');
        if (bar != std::string::npos) out.emplace_back(line.substr(0, bar), line.substr(bar + 1));
    }
    return out;
}

}  // namespace

bool writeSwapList(const std::string& folder, const SwapPairs& pairs) {
    std::string body;
    for (const auto& [staged, live] : pairs) body += staged + "|" + live + "\r\n";
    return fio::replaceFile(native(folder + kSwapList), body) == 0;
}

bool applySwapList(const std::string& folder, const SwapStageHook& onStage) {
    auto pairs = readSwapList(folder);
    if (pairs.empty()) return eraseIfThere(folder + kSwapList);
    for (const auto& [staged, live] : pairs) {
        // A rename uses up the staged name, so a missing staged file marks a pair done by an
        // earlier pass: stopped after the first of three, a rerun skips it and renames the other
        // two.
        if (!exists(folder + staged)) continue;
        if (fio::renameOver(native(folder + staged), native(folder + live)) != 0) return false;
        if (onStage) onStage("swapped " + live);
    }
    return eraseIfThere(folder + kSwapList);
}

bool finishSwap(const std::string& folder) {
    if (!exists(folder + kSwapList)) return true;
    return applySwapList(folder);
}

}  // namespace app
