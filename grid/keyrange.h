// The key-range filter's condition on the record a grid's work area stands on: the filter
// field (cField, compiled once) between the bounds (uValue1, uValue2), compared as values;
// a descending range runs from the lower bound down. A grid without a filter field holds
// every record.
#pragma once

#include <string>

#include "runtime/value.h"

namespace win::grid {

class KeyRange {
public:
    explicit KeyRange(const rt::Value& grid);
    bool holds() const;
    bool descending() const { return descending_; }

private:
    std::string fieldText_;
    rt::Value field_, low_, high_;
    bool descending_;
};

}  // namespace win::grid
