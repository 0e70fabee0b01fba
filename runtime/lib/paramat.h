// Arguments of a native wrapper that may come as arrays. An argument that is an array is read
// and written element by element (index from 1); any other argument is used itself (written
// back only when passed by reference). Position -1 is the array the wrapper is returning.
//
//   ParamAt p(f, result);
//   int64_t left = p.asLong(1, 1);      p.storeLong(-1, 2, width);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/frame.h"
#include "runtime/value.h"

namespace rt::lib {

class ParamAt {
public:
    static constexpr int kResult = -1;

    ParamAt(const Frame& f, Value& result) : f_(f), result_(result) {}

    Value at(int pos, size_t index) const;
    std::string text(int pos, size_t index) const { return at(pos, index).str(); }        // ParCAt
    size_t textLen(int pos, size_t index) const { return at(pos, index).strLen(); }       // ParCLenAt
    int32_t asInt(int pos, size_t index) const { return static_cast<int32_t>(asLong(pos, index)); }   // ParNIAt
    int64_t asLong(int pos, size_t index) const { return at(pos, index).asInt64(); }      // ParNLAt
    bool asLogical(int pos, size_t index) const { return at(pos, index).asLogical(); }    // ParLAt

    // Stores into the element (an array grows to reach it) or the argument itself.
    void store(int pos, size_t index, Value v);
    void storeText(int pos, size_t index, std::string_view text) { store(pos, index, Value::string(text)); }
    // The first `len` bytes of `text` (StorCLenAt).
    void storeText(int pos, size_t index, std::string_view text, size_t len) {
        storeText(pos, index, text.substr(0, len));
    }
    void storeLogical(int pos, size_t index, bool b) { store(pos, index, Value::logical(b)); }
    void storeLong(int pos, size_t index, int64_t n) { store(pos, index, Value::integer(n)); }
    void storeInt(int pos, size_t index, int32_t n) { store(pos, index, Value::integer(n)); }
    void storeDouble(int pos, size_t index, double d);
    // A date given as "YYYYMMDD" (an empty date when it is not one).
    void storeDate(int pos, size_t index, std::string_view yyyymmdd);

private:
    const Frame& f_;
    Value& result_;
};

}  // namespace rt::lib
