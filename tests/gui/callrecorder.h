// A recording of one drawing function called by name (the record browse's WBRWLINE, the column
// browse's TCDRAWCELL), beside the grid's CellRecorder: while it lives, every call is kept
// with its arguments and then handed to the function it displaced.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace guitest {

class CallRecorder {
public:
    explicit CallRecorder(std::string name) : name_(std::move(name)) {
        previous_ = rt::runtime().symbols.bindNative(name_, &CallRecorder::record);
        prior_ = active();
        active() = this;
    }
    ~CallRecorder() {
        rt::runtime().symbols.restore(name_, previous_);
        active() = prior_;
    }
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    // Each call's arguments, 1-based through arg().
    struct Call {
        std::vector<rt::Value> args;
        const rt::Value& arg(int i) const {
            static const rt::Value nil;
            return i >= 1 && static_cast<size_t>(i) <= args.size() ? args[static_cast<size_t>(i - 1)] : nil;
        }
    };
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    static CallRecorder*& active() {
        static CallRecorder* current = nullptr;
        return current;
    }
    static rt::Value record(rt::Frame& f) {
        CallRecorder* self = active();
        Call call;
        for (int i = 1; i <= f.count(); ++i) call.args.push_back(f.arg(i));
        rt::Value result = self->previous_.native ? self->previous_.native(f) : rt::Value();
        self->calls_.push_back(std::move(call));
        return result;
    }

    std::string name_;
    rt::Binding previous_;
    CallRecorder* prior_ = nullptr;
    std::vector<Call> calls_;
};

}  // namespace guitest
