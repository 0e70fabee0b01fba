// Test helper: an error block that records every error object it receives and answers a
// chosen value; the previous block comes back when the helper goes out of scope.
#pragma once

#include <vector>

#include "runtime/error.h"
#include "runtime/runtime.h"

namespace rt::testing {

class ErrorCapture {
public:
    explicit ErrorCapture(Value answer = Value()) : saved_(runtime().errorBlock), answer_(std::move(answer)) {
        runtime().errorBlock = nativeBlock([this](Frame& f) {
            errors.push_back(f.arg(1));
            return answer_;
        });
    }
    ~ErrorCapture() { runtime().errorBlock = saved_; }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::vector<Value> errors;

    // Field of the last error received.
    const Value& last(ErrField f) const { return errorField(errors.back(), f); }

private:
    Value saved_;
    Value answer_;
};

}  // namespace rt::testing
