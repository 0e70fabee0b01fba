// The swap list: how a job replaces several files of a company folder all at once. The new
// files are made beside the live ones under staged names; the list of pairs (staged file, live
// file) is then written aside and renamed into place, and from that moment the new files are
// the truth: each live file is replaced by its staged file in the list's order, and the list
// goes last. A run cut short before the list is in place leaves every live file old (the
// staged ones are dropped by the next run); one cut short after it is finished by
// finishSwap(), which the next such job and the company selection run first. Either way the
// files are all old or all new.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The list's name in the company folder (one list at a time per company).
inline constexpr const char* kSwapList = "PUENTE.SWP";

using SwapPairs = std::vector<std::pair<std::string, std::string>>;   // {staged, live}, names in the folder

// Test hook: hears each stage as it is reached ("listed", then "swapped <live file>" for each
// file replaced).
using SwapStageHook = std::function<void(const std::string& stage)>;

// Writes the list aside and renames it into place; false (nothing listed) when it could not.
bool writeSwapList(const std::string& folder, const SwapPairs& pairs);
// Replaces each live file by its staged file, a pair already done skipped, then removes the
// list; false when a file could not be replaced (the list stays, to be finished later).
bool applySwapList(const std::string& folder, const SwapStageHook& onStage = {});
// Completes a swap left half-done in `folder`; true when there was none or it was completed.
bool finishSwap(const std::string& folder);

}  // namespace app
