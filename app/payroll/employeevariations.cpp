// The codes of one employee's variations, walked once per employee while a posting runs.
#include "app/payroll/employeevariations.h"

#include <utility>
#include <vector>

#include "app/payroll/remembered.h"
#include "runtime/tables/cdx.h"
#include "runtime/tables/orders.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

constexpr size_t kVariationCodeLength = 3;

const RememberedField kVariationEmployee("CODTRA"), kVariationCode("CODCON");

// CODTRA's stored length when order `n` of the area is keyed by the variation's key,
// CODTRA+CODCON+DTOS(CORTE); 0 when it is not. As the engine takes such a key, the stored bytes
// of those three fields one after another, however the expression is spelled.
size_t keyedEmployeeLength(rt::tables::WorkArea& w, int n) {
    const rt::tables::Order* o = rt::tables::OrderSet::of(w).order(n);
    if (!o) return 0;
    const StoredField employee(w, "CODTRA"), code(w, "CODCON"), cut(w, "CORTE");
    if (code.length() != kVariationCodeLength) return 0;
    const std::vector<std::pair<int, int>> variationKey = {
        {static_cast<int>(employee.offset()), static_cast<int>(employee.length())},
        {static_cast<int>(code.offset()), static_cast<int>(code.length())},
        {static_cast<int>(cut.offset()), -static_cast<int>(cut.length())}};   // negative: DTOS of a date
    const bool keyed = employee.type() == 'C' && code.type() == 'C' && cut.type() == 'D' && o->storedParts == variationKey;
    return keyed ? employee.length() : 0;
}

}  // namespace

bool EmployeeVariations::walkable(const Table& variations, std::string_view employee) {
    const int number = variations.area();
    rt::tables::WorkArea* w = number > 0 ? rt::tables::areas().area(number) : nullptr;
    if (!w) return false;
    // The area's orders found again only when they are another object than those last seen
    // (a search by type otherwise paid at every lookup); the serial tells a new area apart.
    if (number != area_ || w->serial() != serial_ || w->indexHooks() != hooks_) {
        hooks_ = w->indexHooks();
        orders_ = dynamic_cast<rt::tables::OrderSet*>(hooks_);
    }
    const int order = orders_ ? orders_->focus() : 0;
    // The index the walk read moves on with every change of its pages: a key written, added
    // or taken away, here or by another terminal.
    const rt::tables::Order* o = orders_ ? orders_->order(order) : nullptr;
    const uint64_t generation = o && o->tag ? o->tag->store().generation() : 0;
    const int64_t records = w->recCount();
    if (number != area_ || w->serial() != serial_ || records != records_ || order != order_ ||
        generation != generation_) {
        area_ = number;
        serial_ = w->serial();
        records_ = records;
        order_ = order;
        generation_ = generation;
        walked_ = false;
        codes_.clear();
        employeeLength_ = order > 0 ? keyedEmployeeLength(*w, order) : 0;
        keyed_ = employeeLength_ > 0;
    }
    // A record written but not yet stored has not reached the index: a seek stores it first.
    return keyed_ && !w->dirty() && employee.size() == employeeLength_;
}

void EmployeeVariations::walk(const Table& variations, std::string_view employee) {
    employee_.assign(employee);
    codes_.clear();
    walked_ = true;
    variations.seek(rt::Value::string(employee_), true);
    for (; !variations.eof(); variations.skip()) {
        if (kVariationEmployee.textBytes(variations) != employee_) break;
        const std::string_view code = kVariationCode.textBytes(variations);
        if (code.size() != kVariationCodeLength) {
            keyed_ = false;   // not a record as expected: every lookup seeks
            return;
        }
        codes_.append(code);
    }
}

bool EmployeeVariations::mayHave(const Table& variations, std::string_view employee, std::string_view code) {
    if (!walkable(variations, employee)) return true;
    if (!walked_ || employee != employee_) {
        walk(variations, employee);
        if (!keyed_) return true;
    }
    char wanted[kVariationCodeLength] = {' ', ' ', ' '};
    for (size_t i = 0; i < kVariationCodeLength && i < code.size(); ++i) wanted[i] = code[i];
    const std::string_view sought(wanted, kVariationCodeLength);
    for (size_t at = 0; at + kVariationCodeLength <= codes_.size(); at += kVariationCodeLength)
        if (std::string_view(codes_).substr(at, kVariationCodeLength) == sought) return true;
    leaveAsFailedSeek(variations);
    return false;
}

void EmployeeVariations::leaveAsFailedSeek(const Table& variations) {
    rt::tables::WorkArea* w = rt::tables::areas().area(variations.area());
    if (w && atPhantom(*w)) return;
    // Where a seek that finds nothing leaves the table.
    variations.goTo(variations.recCount() + 1);
    if (w) phantom_ = w->buffer();
}

bool EmployeeVariations::atPhantom(rt::tables::WorkArea& w) const {
    // Exactly as the move would leave it: past the end of the records there are now, no key
    // found, nothing written into the blank record, and no relation for the move to carry.
    const int64_t records = w.recCount();
    return w.serial() == serial_ && w.eof() && !w.found() && !w.dirty() && w.recNo() == records + 1 &&
           w.bof() == (records == 0) && w.relations().empty() && w.buffer() == phantom_;
}

}  // namespace app::payroll
