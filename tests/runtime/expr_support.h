// Helpers for the expression tests: evaluation with errors caught, a fake pair of work areas.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/fieldaccess.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::testing {

// Evaluates a text; an error becomes "ERR gen/sub operation".
inline std::string evalOrError(std::string_view text, Value* result = nullptr) {
    ErrorBlockScope errors(breakBlock());
    try {
        Value v = evalText(text);
        if (result) *result = v;
        std::string t = valueText(v.deref());
        size_t b = t.find_first_not_of(' ');
        return b == std::string::npos ? t : t.substr(b);
    } catch (const BreakSignal& b) {
        if (!b.value.isObject()) return "BREAK";
        return "ERR " + std::to_string(errorField(b.value, ErrField::GenCode).asInt64()) + "/" +
               std::to_string(errorField(b.value, ErrField::SubCode).asInt64()) + " " +
               errorField(b.value, ErrField::Operation).str();
    }
}

// Two work areas: 1 "EMP" (SUELDO, NOMBRE) and 2 "CON" (CODCON); area 1 is current.
class FakeAreas {
public:
    FakeAreas() : saved_(fieldAccess()) {
        areas_[1] = {"EMP", {{"SUELDO", Value::integer(1000)}, {"NOMBRE", Value::string("ANA")}}};
        areas_[2] = {"CON", {{"CODCON", Value::string("A01")}}};
        // Starts empty: a member left by a real table (its layout, say) would tell these
        // areas apart from what they are.
        FieldAccess& fa = fieldAccess();
        fa = FieldAccess{};
        fa.context = this;
        fa.positionFn = [](void* c, int area, std::string_view name) { return static_cast<FakeAreas*>(c)->find(area, name); };
        // Read as the table layer reads: one call per name, answering -1, 0 or 1.
        fa.readFn = [](void* c, int area, std::string_view name, uint64_t&, int&, Value& out) {
            auto& self = *static_cast<FakeAreas*>(c);
            const int pos = self.find(area, name);
            if (pos > 0) out = self.areas_[area == 0 ? self.current : area].fields[static_cast<size_t>(pos - 1)].second;
            return pos > 0 ? 1 : pos;
        };
        fa.putFn = [](void* c, int area, int pos, const Value& v) {
            auto& self = *static_cast<FakeAreas*>(c);
            self.areas_[area == 0 ? self.current : area].fields[static_cast<size_t>(pos - 1)].second = v;
        };
        fa.areaOfFn = [](void* c, std::string_view alias) {
            for (const auto& [n, a] : static_cast<FakeAreas*>(c)->areas_)
                if (a.alias == alias) return n;
            return 0;
        };
        fa.inAreaFn = [](void* c, int area, const std::function<Value()>& fn) {
            auto& self = *static_cast<FakeAreas*>(c);
            int previous = self.current;
            self.current = area;
            try {
                Value v = fn();
                self.current = previous;
                return v;
            } catch (...) {
                self.current = previous;
                throw;
            }
        };
    }
    ~FakeAreas() { fieldAccess() = saved_; }
    FakeAreas(const FakeAreas&) = delete;
    FakeAreas& operator=(const FakeAreas&) = delete;

    int current = 1;

private:
    struct Area {
        std::string alias;
        std::vector<std::pair<std::string, Value>> fields;
    };
    // The field's 1-based position in the area (0: the current one), 0 when it has none, -1
    // when the area is not in use.
    int find(int area, std::string_view name) const {
        auto it = areas_.find(area == 0 ? current : area);
        if (it == areas_.end()) return -1;
        const auto& fields = it->second.fields;
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].first == name) return static_cast<int>(i + 1);
        return 0;
    }
    std::map<int, Area> areas_;
    FieldAccess saved_;
};

}  // namespace rt::testing
