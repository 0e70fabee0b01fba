// The keyboard holder: queue, waits against the input source, set-key table.
#include "runtime/lib/keyboard.h"

#include <chrono>
#include <thread>

#include "runtime/runtime.h"

namespace rt {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because read() passes -1 for a wait without a deadline, so a negative remainder
// must not reach the source. Fractions are cut: 0.9 ms left gives 0.
int64_t millisLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int64_t>(left);
}

}  // namespace

void Keyboard::pushText(std::string_view text) {
    // Through unsigned char, so that byte 0xE9 queues as 233 and not as -23 where char is signed.
    for (char c : text) queue_.push_back(static_cast<unsigned char>(c));
}

int Keyboard::peek() {
    if (queue_.empty() && inputSource) {
        // A key taken from the source is queued, so the next read() still returns it; lastKey_
        // stays as it was.
        if (int key = inputSource(0)) queue_.push_back(key);
    }
    return queue_.empty() ? 0 : queue_.front();
}

// Queued keys go first, whatever the wait; 0 means no key came. With `wait`, zero or negative
// seconds set no deadline.
int Keyboard::read(bool wait, double seconds) {
    int key = 0;
    if (!queue_.empty()) {
        key = queue_.front();
        queue_.pop_front();
    } else if (!wait) {
        if (inputSource) key = inputSource(0);
    } else if (seconds <= 0) {
        if (inputSource) key = inputSource(-1);
    } else {
        auto deadline = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
        if (!inputSource) {
            std::this_thread::sleep_until(deadline);
        } else {
            // The source may answer early without a key (a message that was no key).
            do {
                key = inputSource(millisLeft(deadline));
            } while (key == 0 && Clock::now() < deadline);
        }
    }
    // A read that ends without a key keeps the previous lastKey_.
    if (key != 0) lastKey_ = key;
    return key;
}

Value Keyboard::setKeyAction(int key) {
    auto it = setKeys_.find(key);
    if (it == setKeys_.end()) return Value();
    // Copies: the condition may change the table.
    Value action = it->second.action;
    Value condition = it->second.condition;
    if (condition.isBlock() && !runtime().evalBlock(condition, {Value::integer(key)}).asLogical()) return Value();
    return action;
}

// A nil action removes the entry. The answer is the former action, copied before the entry is
// erased or overwritten; its condition is not handed back.
Value Keyboard::setKey(int key, Value action, Value condition) {
    Value previous;
    auto it = setKeys_.find(key);
    if (it != setKeys_.end()) previous = it->second.action;
    if (action.isNil()) {
        if (it != setKeys_.end()) setKeys_.erase(it);
    } else {
        setKeys_[key] = SetKeyEntry{std::move(action), std::move(condition)};
    }
    return previous;
}

// True once the block has run, whatever it returned; false when no action applies or it is not a
// block.
bool Keyboard::runSetKey(int key, int level) {
    Value action = setKeyAction(key);
    if (!action.isBlock()) return false;
    Frame* waiting = runtime().frameAt(level);
    Value name = Value::string(waiting ? waiting->name : std::string_view());
    Value line = Value::integer(waiting ? static_cast<int64_t>(waiting->line) : 0);
    runtime().evalBlock(action, {name, line, Value::string(std::string_view())});
    return true;
}

}  // namespace rt
