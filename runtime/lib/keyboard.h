// The keyboard: the queue of typed-ahead keys, the last key read, the set-key table and the
// platform's input source.
//
// Keys are numbers (a character is its byte code). KEYBOARD fills the queue; INKEY takes from
// it and, when it is empty, asks the input source, which the window core connects to the
// message loop. Natively there is no input source: a wait for a key ends when its time runs
// out, and a wait without a time limit ends at once with no key (nothing could ever arrive).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string_view>

#include "runtime/value.h"

namespace rt {

class Keyboard {
public:
    // Waits at most `waitMs` milliseconds for a key of the platform (0: only looks, < 0: until
    // one arrives) and returns its code, or 0 when none came.
    using InputSource = std::function<int(int64_t waitMs)>;
    InputSource inputSource;

    // --- the queue ---
    void clear() { queue_.clear(); }
    void push(int key) { queue_.push_back(key); }
    void pushText(std::string_view text);   // each byte is a key code
    bool empty() const { return queue_.empty(); }

    // The next key without taking it: the queue's first, else one the input source has ready
    // (it joins the queue). 0 when none.
    int peek();
    // Takes the next key, waiting as INKEY does: `wait` false looks only; `wait` true with
    // `seconds` > 0 waits at most that long; `wait` true with `seconds` 0 waits until a key
    // arrives, which without an input source means not at all. 0 when none. A key taken
    // becomes the last key.
    int read(bool wait, double seconds);

    int lastKey() const { return lastKey_; }
    void setLastKey(int key) { lastKey_ = key; }

    // --- set keys ---
    // The action for a key, or nil (also when its condition block answers false).
    Value setKeyAction(int key);
    // Replaces a key's action (nil removes it) and condition; returns the previous action.
    Value setKey(int key, Value action, Value condition = Value());
    // Runs the action of `key` for a routine that waits for keys: the action receives the
    // procedure name and line of the frame `level` levels up from the innermost one, and the
    // name of the variable being read (empty). Returns false when the key has no action.
    bool runSetKey(int key, int level);
    void clearSetKeys() { setKeys_.clear(); }

private:
    struct SetKeyEntry {
        Value action;
        Value condition;
    };
    std::deque<int> queue_;
    int lastKey_ = 0;
    std::map<int, SetKeyEntry> setKeys_;
};

// The process's keyboard, held by the run-time (libstate.h).
Keyboard& keyboard();

}  // namespace rt
