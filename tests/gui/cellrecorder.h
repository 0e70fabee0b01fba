// A recording of the grid's cell renderer: while a CellRecorder lives, every TSDRAWCELL call,
// from C++ or from a script, is kept (its arguments by position) and then drawn as usual.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace guitest {

// One TSDRAWCELL call; arg(i) is argument i (1-based) as it was passed.
struct CellCall {
    std::vector<rt::Value> args;
    const rt::Value& arg(int i) const;
    int num(int i) const { return static_cast<int>(arg(i).asInt64()); }
    int row() const { return num(3); }
    int x() const { return num(4); }
    int width() const { return num(5); }
    std::string text() const { return arg(6).isString() ? arg(6).str() : std::string(); }
    int fore() const { return num(8); }
    int back() const { return num(9); }
    int kind() const { return num(16); }   // 0 data, 1 header, 2 footer, 3 super header
    int textKind() const { return num(23); }
};

class CellRecorder {
public:
    CellRecorder();
    ~CellRecorder();
    CellRecorder(const CellRecorder&) = delete;
    CellRecorder& operator=(const CellRecorder&) = delete;

    const std::vector<CellCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The calls of one cell kind, in order.
    std::vector<CellCall> ofKind(int kind) const;
    // The last call that drew `text`; null when none.
    const CellCall* lastWithText(const std::string& text) const;
    // Pens and brushes the renderer held after a recorded call that it had not deleted: 0.
    int leakedAfterCalls() const { return leaked_; }

private:
    static rt::Value record(rt::Frame& f);

    std::vector<CellCall> calls_;
    rt::Binding previous_;
    int leaked_ = 0;
};

}  // namespace guitest
