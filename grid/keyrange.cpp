/*
 * Reads the filter's field and bounds from the grid once, at construction, and evaluates the
 * compiled field at each holds call, so a changed filter needs a new KeyRange.
 */
#include "grid/keyrange.h"

#include "grid/gridbase.h"
#include "grid/model/gridrules.h"
#include "runtime/expr/macro.h"

namespace win::grid {

// field_ is compiled from fieldText_, which must stay declared before it.
KeyRange::KeyRange(const rt::Value& grid)
    : fieldText_(textOf(get(grid, D::cField))),
      field_(fieldText_.empty() ? rt::Value() : rt::compileBlock(fieldText_)),
      low_(get(grid, D::uValue1)),
      high_(get(grid, D::uValue2)),
      descending_(isOn(grid, D::lDescend)) {}

bool KeyRange::holds() const {
    if (fieldText_.empty()) return true;
    return gridmodel::keyInRange(rt::evalCompiled(field_, fieldText_), low_, high_, descending_);
}

}  // namespace win::grid
