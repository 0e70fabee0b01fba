// The dialog that builds a new company's files (INIARC): three label-and-meter pairs shown one
// after another, the first while the tables are made, the second while they are indexed, the
// third while the optional indexes are made; the operator cannot close it before that ends.
#pragma once

#include <functional>

#include "runtime/value.h"

namespace app {

// A pair's meter (answers SetTotal and Set) and label (answers SetText), as the table builders
// take them.
struct MeterPair {
    rt::Value meter, label;
};

class CompanyFilesScreen {
public:
    virtual ~CompanyFilesScreen() = default;
    using ShowPair = std::function<MeterPair(int pair)>;
    // Opens the dialog with pairs 2 and 3 hidden, runs `work` with a function that shows pair
    // 1, 2 or 3 and answers its objects, and closes the dialog when `work` returns (or throws).
    virtual void run(const std::function<void(const ShowPair& showPair)>& work) = 0;
};

}  // namespace app
