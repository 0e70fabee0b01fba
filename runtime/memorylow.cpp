// What raising "Memory low" keeps back while there is memory (memorylow.h).
#include "runtime/memorylow.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "runtime/error.h"

namespace rt {

namespace {

// Enough for the error object, its call stack and texts, and a handler that reports it.
constexpr size_t kMemoryReserveBytes = size_t(1) << 20;

constexpr const char* kMemoryExhaustedText = "Error BASE/5300  Memory low\n";

// The holder of what is kept back: one per process, as the memory it stands for.
struct MemoryLowHolder {
    std::unique_ptr<char[]> reserve;
    Value spareError;
};

MemoryLowHolder& memoryLowHolder() {
    static MemoryLowHolder holder;
    return holder;
}

void keepReserve() {
    MemoryLowHolder& h = memoryLowHolder();
    if (!h.reserve) h.reserve.reset(new (std::nothrow) char[kMemoryReserveBytes]);
}

// The error made with the reserve given back, or the one made beforehand where even that memory
// is refused; its handler then runs. A handler refused memory in its turn ends the process
// with the error's text.
ErrorOutcome launchMemoryLow(std::string_view operation, std::vector<Value>& args, bool canSubstitute) {
    MemoryReserveRelease reserve;
    try {
        Value err;
        try {
            ErrorInfo info = memoryLowInfo(operation, std::move(args));
            info.canSubstitute = canSubstitute;
            err = newError(info);
        } catch (const std::bad_alloc&) {
            err = spareMemoryLowError(canSubstitute);
        }
        return launchError(err);
    } catch (const std::bad_alloc&) {
        endForMemoryExhausted();
    }
}

}  // namespace

void prepareForMemoryLow() {
    MemoryLowHolder& h = memoryLowHolder();
    keepReserve();
    if (h.spareError.isNil()) h.spareError = newError(memoryLowInfo(std::string_view()));
}

MemoryReserveRelease::MemoryReserveRelease() { memoryLowHolder().reserve.reset(); }

MemoryReserveRelease::~MemoryReserveRelease() { keepReserve(); }

Value spareMemoryLowError(bool canSubstitute) {
    const Value& err = memoryLowHolder().spareError;
    // Booleans and integers are stored in place: setting them allocates nothing.
    setErrorField(err, ErrField::CanSubstitute, Value::logical(canSubstitute));
    setErrorField(err, ErrField::Tries, Value::integer(0));
    return err;
}

Value raiseMemoryLow(std::string_view operation, std::vector<Value> args) {
    return launchMemoryLow(operation, args, true).value;
}

void throwMemoryLow(std::string_view operation) {
    std::vector<Value> none;
    launchMemoryLow(operation, none, false);
    try {
        fatalError(errorText(memoryLowInfo(operation)));
    } catch (const std::bad_alloc&) {
    }
    endForMemoryExhausted();
}

void endForMemoryExhausted() {
    std::fputs(kMemoryExhaustedText, stderr);
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace rt
