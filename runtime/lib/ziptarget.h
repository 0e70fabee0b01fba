// The target folder of an extraction (not part of the zip API): where an entry's file may go
// and the temporary name it is written under until it checks out.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace rt::zip::target {

// An application path below `folder` ("\" between folders).
std::string joinPath(const std::string& folder, const std::string& relative);

// The first component of `relative` below `folder`, as an application path, that already
// exists as a link (symbolic link, junction); "" when there is none. Extraction follows no
// link it did not make: through one, an entry could land outside the target folder.
std::string linkOnPath(const std::string& folder, const std::string& relative);

// Where each entry's data waits, beside its file, until its size and CRC check out: never a
// path the archive holds (its file or folder, or a folder above one) nor one already on
// disk, so a waiting file overwrites nothing.
class TemporaryNames {
public:
    TemporaryNames(std::string folder, const std::vector<std::string>& relatives);
    // The temporary application path for the entry at `relative`.
    std::string pathFor(const std::string& relative) const;

private:
    std::string folder_;
    std::set<std::string> held_;   // upper case: Windows names files without regard to case
};

}  // namespace rt::zip::target
