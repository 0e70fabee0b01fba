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
        fa.position = [this](int area, std::string_view name) {
            auto it = areas_.find(area == 0 ? current : area);
            if (it == areas_.end()) return -1;
            const auto& fields = it->second.fields;
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i].first == name) return static_cast<int>(i + 1);
            return 0;
        };
        fa.get = [this](int area, int pos) {
            return areas_[area == 0 ? current : area].fields[static_cast<size_t>(pos - 1)].second;
        };
        fa.put = [this](int area, int pos, const Value& v) {
            areas_[area == 0 ? current : area].fields[static_cast<size_t>(pos - 1)].second = v;
        };
        fa.areaOf = [this](std::string_view alias) {
            for (const auto& [n, a] : areas_)
                if (a.alias == alias) return n;
            return 0;
        };
        fa.inArea = [this](int area, const std::function<Value()>& fn) {
            int previous = current;
            current = area;
            try {
                Value v = fn();
                current = previous;
                return v;
            } catch (...) {
                current = previous;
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
    std::map<int, Area> areas_;
    FieldAccess saved_;
};

}  // namespace rt::testing
