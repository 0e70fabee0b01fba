// A message sent from C++, resolved once.
//
// The name is upper-cased when the selector is made, and the method that the last receiver's
// class gives for it is remembered, so a send to objects of one class (the usual case on the
// paint and message paths) goes straight to the method. Classes never change once registered
// and live as long as the run-time, so the remembered method stays right; a receiver of another
// class is looked up again. Sends behave exactly as rt::send with the same name. The run-time is
// used from one thread, like every class and object.
//
//   static const rt::Selector kPaint("Paint");
//   kPaint(window);   kPaint.sendIf(maybeObject, {arg});
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "runtime/classes.h"
#include "runtime/value.h"

namespace rt {

class Selector {
public:
    explicit Selector(std::string_view message);
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    Value send(const Value& receiver, std::span<const Value> args = {}) const;
    Value operator()(const Value& receiver, std::initializer_list<Value> args = {}) const {
        return send(receiver, std::span<const Value>(args.begin(), args.size()));
    }
    Value operator()(const Value& receiver, std::span<const Value> args) const { return send(receiver, args); }
    // True when the receiver is a value whose class answers the message.
    bool answeredBy(const Value& receiver) const;
    // The send when the receiver is an object that answers the message; nil otherwise.
    Value sendIf(const Value& receiver, std::initializer_list<Value> args = {}) const;
    // Super: the method of the first parent of `from` (the class of the running method) that
    // answers the message, as rt::sendSuper.
    Value sendSuper(const Value& self, const ClassDef* from, std::span<const Value> args) const;
    const std::string& name() const { return upper_; }

private:
    const Method* methodFor(const ClassDef* c) const;
    std::string upper_;
    mutable const ClassDef* cachedClass_ = nullptr;
    mutable const Method* cachedMethod_ = nullptr;
    mutable const ClassDef* cachedFrom_ = nullptr;
    mutable const Method* cachedSuper_ = nullptr;
};

}  // namespace rt
