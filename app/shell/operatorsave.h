// Putting the rights editor's working copy in place of the operators table in one step.
//
// The copy (a table and its memo file anywhere) is written whole beside SACLAVES.ORG as
// "SACLAVEN.ORG" / "SACLAVEN.fpt" and synced; then the commit mark "SACLAVES.SWP" is written;
// then the table and its memo are renamed over the old ones (table first); then the mark goes.
//   - cut short before the mark: the old table stands; the half-written copy is dropped at the
//     next recovery;
//   - cut short after it: the next recovery renames what is left over the old files, so the
//     new table stands whole.
// A table somebody holds open is never replaced: the save is refused (the copy is kept where
// it was) and the mark removed, the old table untouched. recoverOperators() runs before the
// table is read (the login, the rights editor).
#pragma once

#include <functional>
#include <string>

namespace app {

enum class OperatorsSave {
    Saved,
    InUse,    // another terminal has the table open: nothing replaced
    Failed    // the copy could not be written beside: nothing replaced
};

// Replaces SACLAVES.ORG (program folder) with `copyTable` and its memo file (application
// paths). `afterStep` hears each step done (1 memo written beside, 2 table written beside,
// 3 mark written, 4 table renamed, 5 memo renamed, 6 mark removed): tests cut the save there.
OperatorsSave replaceOperators(const std::string& copyTable, const std::function<void(int)>& afterStep = {});

// Finishes a replacement cut short after its mark, or drops a copy left before it.
void recoverOperators();

}  // namespace app
