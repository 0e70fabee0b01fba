// What the data grid's tests share: the staff table of 100,000 rows (built once in the test
// folder and reused), a window holding a grid over it, and small readers.
#pragma once

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "runtime/ops.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "tests/gui/picturetests.h"

namespace gridtest {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
inline Value yes(bool b = true) { return Value::logical(b); }
using rt::lib::call;
inline Value send(const Value& o, const char* msg, std::initializer_list<Value> args = {}) {
    return rt::send(o, msg, std::span<const Value>(args.begin(), args.size()));
}
inline Value sendArgs(const Value& o, const char* msg, const std::vector<Value>& args) {
    return rt::send(o, msg, std::span<const Value>(args));
}

constexpr int kRows = 100000;
inline const char* const kSurnames[] = {"ALONSO", "BLANCO", "CASTRO", "DIAZ",  "GARCIA",  "GARRIDO", "HERRERA",
                                        "LOPEZ",  "MARTIN", "NAVARRO","O'BRIEN", "PEREZ",  "RUIZ",    "TORRES"};

// Row i's code, name and hiring date.
inline std::string codeOf(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06d", i);
    return buf;
}
inline std::string nameOf(int i) {
    return std::string(kSurnames[i % std::size(kSurnames)]) + " " + codeOf((i * 7919) % kRows);
}

// EMP (CODE C6, NAME C30, SALARY N12.2, HIRED D, ACTIVE L, NOTES M) with tags CODE, NAME and
// HIRED, opened shared under the alias EMP with the CODE order; made once in the test folder.
inline void openStaff() {
    std::filesystem::path dir = std::filesystem::current_path() / "gridstaff";
    std::string dbf = (dir / "emp.dbf").string(), cdx = (dir / "emp.cdx").string();
    call("DBCLOSEALL");
    if (!std::filesystem::exists(dir / "ready")) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto field = [](const char* n, const char* t, int len, int dec) {
            return Value::array({text(n), text(t), num(len), num(dec)});
        };
        call("DBCREATE", {text(dbf), Value::array({field("CODE", "C", 6, 0), field("NAME", "C", 30, 0),
                                                   field("SALARY", "N", 12, 2), field("HIRED", "D", 8, 0),
                                                   field("ACTIVE", "L", 1, 0), field("NOTES", "M", 10, 0)})});
        call("DBUSEAREA", {yes(), Value(), text(dbf), text("EMP"), yes(false), yes(false)});
        Value start = call("STOD", {text("20000101")});
        for (int i = 1; i <= kRows; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(codeOf(i))});
            call("FIELDPUT", {num(2), text(nameOf(i))});
            call("FIELDPUT", {num(3), num(1000 + i % 5000)});
            call("FIELDPUT", {num(4), rt::opAdd(start, num(i % 7000))});
            call("FIELDPUT", {num(5), yes(i % 2 == 0)});
        }
        call("ORDCREATE", {text(cdx), text("CODE"), text("CODE")});
        call("ORDCREATE", {text(cdx), text("NAME"), text("NAME")});
        call("ORDCREATE", {text(cdx), text("HIRED"), text("HIRED")});
        call("DBCLOSEAREA");
        std::ofstream(dir / "ready") << "ok";
    }
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("EMP"), yes(true), yes(false)});
    call("ORDLISTADD", {text(cdx)});
    call("ORDSETFOCUS", {text("CODE")});
    call("DBGOTOP");
}

// T (NAME C10: uno, dos, tres) made afresh in `folder` under the test folder, opened shared as
// T and, when `other` is named, also as that second opening of the same file (opened first); T
// is current, on its first row. Answers the folder.
inline std::filesystem::path openNames(const char* folder, const char* other = nullptr) {
    call("DBCLOSEALL");
    const std::filesystem::path dir = std::filesystem::current_path() / folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string dbf = (dir / "t.dbf").string();
    call("DBCREATE", {text(dbf), Value::array({Value::array({text("NAME"), text("C"), num(10), num(0)})})});
    if (other) call("DBUSEAREA", {yes(), Value(), text(dbf), text(other), yes(), yes(false)});
    call("DBUSEAREA", {yes(), Value(), text(dbf), text("T"), yes(), yes(false)});
    for (const char* n : {"uno", "dos", "tres"}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(n)});
    }
    call("DBCOMMIT");
    call("DBUNLOCK");
    call("DBGOTOP");
    return dir;
}

inline HWND hwnd(const Value& o) { return win::windowOf(o); }
inline int64_t data(const Value& o, const char* name) { return win::getData(o, name).asInt64(); }
inline Value field(const char* name) { return call("FIELDGET", {call("FIELDPOS", {text(name)})}); }
inline std::string trimmed(const Value& v) {
    std::string s = v.isString() ? v.str() : std::string();
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// A window 640 x 480 holding a grid (New) over EMP with one column per field but the memo; the
// grid is `object` when one is given (an object of a class made from TSBrowse), else a TSBrowse.
inline Value staffGrid(Value& window, Value object = Value()) {
    window = picturetest::newShownWindow("Personal");
    MoveWindow(hwnd(window), 0, 0, 640, 480, TRUE);
    std::vector<Value> args(29);
    args[0] = num(0);
    args[1] = num(0);
    args[2] = num(600);
    args[3] = num(400);
    args[7] = window;
    args[19] = text("EMP");
    args[20] = yes();
    Value grid = sendArgs(object.isObject() ? object : call("TSBROWSE"), "New", args);
    send(grid, "LoadFields", {yes(false)});
    for (const char* tag : {"CODE", "NAME", "HIRED"}) {
        int64_t pos = call("FIELDPOS", {text(tag)}).asInt64();
        win::setData(send(grid, "GetColumn", {num(pos)}), "cOrder", text(tag));
    }
    send(grid, "DelColumn", {num(6)});
    win::setData(grid, "nColOrder", num(0));
    send(grid, "SetOrder", {num(1)});
    send(grid, "GoTop");
    return grid;
}

}  // namespace gridtest
