// Tables found by alias and fields found by name, the answer remembered for the next call:
// formulas run once per employee and concept, and each call would otherwise search again.
// A remembered answer is checked against the work area before it is trusted, so opening,
// closing or reopening tables in between gives the same result as a fresh search.
#pragma once

#include <cstddef>

#include "app/payroll/paytable.h"
#include "runtime/tables/workarea.h"
#include "runtime/value.h"

namespace app::payroll {

// The area open under an alias. Aliases are unique among open areas, so an area that still
// holds the alias is the one a search would find.
class RememberedArea {
public:
    explicit RememberedArea(const char* alias) : alias_(alias) {}   // upper case, as areas keep it
    Table get() const {
        if (area_ > 0)
            if (const rt::tables::WorkArea* w = rt::tables::areas().area(area_); w && w->alias() == alias_)
                return Table(area_);
        area_ = Table::byAlias(alias_).area();
        return Table(area_);
    }

private:
    const char* alias_;
    mutable int area_ = 0;
};

// A field's position in a table, trusted again only while the table holds a field of that
// name there.
class RememberedField {
public:
    explicit RememberedField(const char* name) : name_(name) {}     // upper case
    int in(const Table& t) const {
        rt::tables::WorkArea* w = rt::tables::areas().area(t.area());
        if (!w) return 0;
        if (pos_ > 0 && pos_ <= w->fieldCount() && w->fields()[static_cast<size_t>(pos_ - 1)].name == name_) return pos_;
        pos_ = w->fieldPos(name_);
        return pos_;
    }
    rt::Value of(const Table& t) const { return t.getAt(in(t)); }   // nil when there is none

private:
    const char* name_;
    mutable int pos_ = 0;
};

}  // namespace app::payroll
