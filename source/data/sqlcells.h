// The run-time's values to and from the cells of a SQLite table (sqltable.h): numbers keep the
// field's decimals, dates are days, an empty field reads as the blank value of its type.
#pragma once

#include <cstdio>

#include "runtime/ops.h"
#include "runtime/value.h"
#include "source/data/sqltable.h"

namespace data::sql {

inline rt::Value toValue(const Cell& c, const Field& f) {
    switch (f.type) {
    case 'N':
        if (c.kind == Cell::Int && f.dec == 0) return rt::Value::integer(c.i);
        return rt::Value::number(c.kind == Cell::Int ? static_cast<double>(c.i) : c.d, f.dec);
    case 'L': return rt::Value::logical(c.i != 0);
    case 'D': {
        int y = 0, m = 0, d = 0;
        if (c.kind == Cell::Date && std::sscanf(c.s.c_str(), "%d-%d-%d", &y, &m, &d) == 3)
            return rt::Value::date(rt::julianFromYMD(y, m, d));
        return rt::Value::date(0);
    }
    default: return rt::Value::string(c.s);
    }
}

inline Cell toCell(const rt::Value& v) {
    Cell c;
    if (v.isNumber()) {
        if (v.isInteger()) {
            c.kind = Cell::Int;
            c.i = v.asInt64();
        } else {
            c.kind = Cell::Real;
            c.d = v.asDouble();
        }
    } else if (v.isLogical()) {
        c.kind = Cell::Bool;
        c.i = v.asLogical() ? 1 : 0;
    } else if (v.isDate()) {
        c.kind = Cell::Date;
        if (v.julian()) {
            int y = 0, m = 0, d = 0;
            rt::ymdFromJulian(v.julian(), y, m, d);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
            c.s = buf;
        }
    } else if (v.isString()) {
        c.kind = Cell::Text;
        c.s = v.str();
    }
    return c;
}

}  // namespace data::sql
