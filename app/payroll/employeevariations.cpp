// The codes of one employee's variations, walked once per employee while a posting runs.
#include "app/payroll/employeevariations.h"

#include "app/payroll/remembered.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

constexpr std::string_view kVariationKey = "CODTRA+CODCON+DTOS(CORTE)";
constexpr size_t kVariationCodeLength = 3;

const RememberedField kVariationEmployee("CODTRA"), kVariationCode("CODCON");

// A key expression as written, without blanks and in upper case.
std::string plainVariationKey(std::string_view key) {
    std::string out;
    for (char c : key)
        if (c != ' ') out += c;
    return rt::upperName(out);
}

// The stored length of a character field (0 when the table has no such field or it is not text).
size_t storedTextLength(const rt::tables::WorkArea& w, std::string_view name) {
    const int pos = w.fieldPos(name);
    if (pos <= 0) return 0;
    const rt::tables::FieldDesc& f = w.fields()[static_cast<size_t>(pos - 1)];
    return f.type == 'C' ? static_cast<size_t>(f.len) : 0;
}

}  // namespace

bool EmployeeVariations::walkable(const Table& variations, std::string_view employee) {
    rt::tables::WorkArea* w = variations.area() > 0 ? rt::tables::areas().area(variations.area()) : nullptr;
    if (!w) return false;
    const int order = variations.currentOrder();
    const int64_t records = w->recCount();
    if (variations.area() != area_ || w->serial() != serial_ || records != records_ || order != order_) {
        area_ = variations.area();
        serial_ = w->serial();
        records_ = records;
        order_ = order;
        walked_ = false;
        codes_.clear();
        employeeLength_ = storedTextLength(*w, "CODTRA");
        keyed_ = order > 0 && plainVariationKey(variations.orderKey(order)) == kVariationKey && employeeLength_ > 0 &&
                 storedTextLength(*w, "CODCON") == kVariationCodeLength;
    }
    return keyed_ && employee.size() == employeeLength_;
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
    // Where a seek that finds nothing leaves the table.
    variations.goTo(variations.recCount() + 1);
    return false;
}

}  // namespace app::payroll
