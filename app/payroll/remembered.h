// Tables found by alias and fields found by name, the answer remembered for the next call:
// formulas run once per employee and concept, and each call would otherwise search again.
// A remembered answer is trusted only while the work area is the same open table (its
// serial), so opening, closing or reopening tables in between gives what a fresh search gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/table.h"
#include "runtime/tables/dbfformat.h"
#include "runtime/tables/areas.h"
#include "runtime/value.h"

namespace app::payroll {

// The area open under an alias. Aliases are unique among open areas, and an area keeps its
// alias while it stays open (the same serial), so that area is the one a search would find.
class RememberedArea {
public:
    explicit RememberedArea(const char* alias) : alias_(alias) {}   // upper case, as areas keep it
    Table get() const {
        if (area_ > 0)
            if (const rt::tables::WorkArea* w = rt::tables::areas().area(area_); w && w->serial() == serial_)
                return Table(area_);
        area_ = Table::byAlias(alias_).area();
        const rt::tables::WorkArea* w = area_ > 0 ? rt::tables::areas().area(area_) : nullptr;
        serial_ = w ? w->serial() : 0;
        return Table(area_);
    }

    // The area open under `alias` (upper case), remembered as get() remembers it; another
    // alias is searched and remembered in its place.
    Table getFor(std::string_view alias) const {
        if (alias != alias_) {
            alias_.assign(alias);
            area_ = 0;
        }
        return get();
    }

private:
    mutable std::string alias_;   // a search by it is made again after each reopening
    mutable int area_ = 0;
    mutable uint64_t serial_ = 0;
};

// Where a field's bytes lie in the records of one open table, found once for that table:
// each row's bytes are then read without a search and without making a value.
class StoredField {
public:
    StoredField() = default;
    StoredField(const rt::tables::WorkArea& w, std::string_view name) : StoredField(w, w.fieldPos(name)) {}
    StoredField(const rt::tables::WorkArea& w, int pos) {   // 1-based; 0 for none
        if (pos <= 0 || static_cast<size_t>(pos) > w.fields().size()) return;
        const rt::tables::FieldDesc& f = w.fields()[static_cast<size_t>(pos - 1)];
        offset_ = static_cast<size_t>(f.offset);
        length_ = static_cast<size_t>(f.len);
        type_ = f.type;
    }
    bool found() const { return type_ != 0; }
    char type() const { return type_; }          // 0 when the table has no such field
    size_t offset() const { return offset_; }    // in the record's bytes (the flag byte first)
    size_t length() const { return length_; }
    // The field's stored bytes in the area's current record (empty when there is no field).
    std::string_view in(const rt::tables::WorkArea& w) const {
        const std::string& record = w.buffer();
        if (record.size() < offset_ + length_) return {};
        return std::string_view(record).substr(offset_, length_);
    }

private:
    size_t offset_ = 0, length_ = 0;
    char type_ = 0;
};

// A field's position in a table, found again when the table is another (an open table's
// fields never change).
class RememberedField {
public:
    explicit RememberedField(const char* name) : name_(name) {}     // upper case
    int in(const Table& t) const {
        rt::tables::WorkArea* w = rt::tables::areas().area(t.area());
        return w ? resolve(*w) : 0;
    }
    rt::Value of(const Table& t) const { return t.getAt(in(t)); }   // nil when there is none
    // of(t).julian(), a date field's day read from its stored bytes without making a value.
    int64_t julianOf(const Table& t) const {
        const rt::tables::WorkArea* w = rt::tables::areas().area(t.area());
        if (!w || resolve(*w) == 0) return 0;
        if (stored_.type() == 'D') return rt::tables::storedJulian(stored_.in(*w));
        return t.getAt(pos_).julian();
    }
    // The stored bytes of a character field in the current record, without making a value
    // (empty when there is no such field or it holds no text).
    std::string_view textBytes(const Table& t) const {
        const rt::tables::WorkArea* w = rt::tables::areas().area(t.area());
        if (!w || resolve(*w) == 0 || stored_.type() != 'C') return {};
        return stored_.in(*w);
    }

private:
    int resolve(const rt::tables::WorkArea& w) const {
        if (w.serial() != serial_) {
            pos_ = w.fieldPos(name_);
            stored_ = StoredField(w, pos_);
            serial_ = w.serial();
        }
        return pos_;
    }

    std::string_view name_;   // measured once: a search by it is made again for each table
    mutable uint64_t serial_ = 0;
    mutable int pos_ = 0;
    mutable StoredField stored_;
};

// A date field's day in the record an area stands on, kept until the area moves, re-reads or
// writes its record (WorkArea::recordStamp) or is another open table: every concept of an
// employee asks for the same record's day.
class KeptRecordDay {
public:
    explicit KeptRecordDay(const char* name) : field_(name) {}   // upper case
    int64_t of(const Table& t) const {
        const rt::tables::WorkArea* w = rt::tables::areas().area(t.area());
        if (!w) return 0;
        if (w->serial() != serial_ || w->recordStamp() != stamp_) {
            day_ = field_.julianOf(t);
            serial_ = w->serial();
            stamp_ = w->recordStamp();
        }
        return day_;
    }

private:
    RememberedField field_;
    mutable uint64_t serial_ = 0, stamp_ = 0;   // serials start at 1: nothing is kept at first
    mutable int64_t day_ = 0;
};

}  // namespace app::payroll
