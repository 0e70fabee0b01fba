// Test helpers for the table engine: a scratch folder per test, calls by name, a small table
// with every field type, and an error block that breaks out so failures can be inspected.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"
#include "tests/support/scratch_dir.h"

namespace tabletest {

using rt::Value;

using rt::lib::text;
using rt::lib::num;
using rt::lib::call;
inline Value yes(bool b = true) { return Value::logical(b); }

inline Value row(std::initializer_list<Value> items) { return Value::array(std::vector<Value>(items)); }

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The error object an operation raised, taken by an error block that breaks out with it;
// nil when the operation raised nothing.
template <class Fn>
Value errorOf(Fn&& fn) {
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        fn();
    } catch (const rt::BreakSignal& b) {
        return b.value;
    }
    return Value();
}

inline int genCode(const Value& err) { return static_cast<int>(rt::errorField(err, rt::ErrField::GenCode).asInt64()); }
inline int osCode(const Value& err) { return static_cast<int>(rt::errorField(err, rt::ErrField::OsCode).asInt64()); }
inline std::string fileNameOf(const Value& err) { return rt::errorField(err, rt::ErrField::FileName).str(); }

// A scratch folder; every table is closed and the default error block is back afterwards.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::scratchDir();
        savedBlock_ = rt::runtime().errorBlock;
        rt::installDefaultErrorBlock();
        savedExclusive_ = rt::runtime().settings.exclusive;
        savedDeleted_ = rt::runtime().settings.deleted;
        rt::runtime().settings.exclusive = false;
        call("DBCLOSEALL");
    }
    void TearDown() override {
        call("DBCLOSEALL");
        rt::runtime().errorBlock = savedBlock_;
        rt::runtime().settings.exclusive = savedExclusive_;
        rt::runtime().settings.deleted = savedDeleted_;
        rt::runtime().netErr = false;
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // PEOPLE: one field of each type.
    Value peopleStruct() const {
        return Value::array({row({text("NAME"), text("C"), num(20), num(0)}),
                             row({text("AGE"), text("N"), num(3), num(0)}),
                             row({text("SALARY"), text("N"), num(12), num(2)}),
                             row({text("BORN"), text("D"), num(8), num(0)}),
                             row({text("ACTIVE"), text("L"), num(1), num(0)}),
                             row({text("NOTES"), text("M"), num(10), num(0)}),
                             row({text("COUNT"), text("I"), num(4), num(0)}),
                             row({text("RATE"), text("B"), num(8), num(3)}),
                             row({text("MONEY"), text("Y"), num(8), num(4)}),
                             row({text("STAMP"), text("T"), num(8), num(0)})});
    }

    // The table the worker program (a second terminal) writes: TAG, SEQ, HITS, NOTE.
    static Value workerStruct() {
        return Value::array({row({text("TAG"), text("C"), num(2), num(0)}), row({text("SEQ"), text("N"), num(6), num(0)}),
                             row({text("HITS"), text("N"), num(8), num(0)}), row({text("NOTE"), text("M"), num(10), num(0)})});
    }

    void createPeople(const std::string& name = "people.dbf") { call("DBCREATE", {text(path(name)), peopleStruct()}); }

    bool use(const std::string& name, const std::string& alias, bool shared = true, bool readOnly = false) {
        return call("DBUSEAREA", {yes(), Value(), text(path(name)), text(alias), yes(shared), yes(readOnly)}).asLogical();
    }

    std::filesystem::path dir;

private:
    Value savedBlock_;
    bool savedExclusive_ = false;
    bool savedDeleted_ = false;
};

}  // namespace tabletest
