// Inside the get object: its data by name, its variable and its mask. Shared by the files
// of the class Get (getclass.cpp, getedit.cpp).
#pragma once

#include <string>

#include "runtime/frame.h"
#include "runtime/lib/getmask.h"
#include "runtime/value.h"

namespace rt {

class ClassBuilder;

// Adds the cursor and editing methods (getedit.cpp) to the class being built.
void addGetEditMethods(ClassBuilder& b);

class GetRef {
public:
    // The get object a method runs for (its Self).
    explicit GetRef(const Frame& f);
    bool valid() const { return obj_ != nullptr; }
    const Value& self() const { return self_; }

    // A data slot by name (a spare nil slot when the object has no such data).
    Value& slot(std::string_view name);
    bool flag(std::string_view name) { return slot(name).asLogical(); }
    void setFlag(std::string_view name, bool on) { slot(name) = Value::logical(on); }

    bool hasFocus() { return flag("HasFocus"); }
    std::string buffer() { return slot("Buffer").str(); }
    void setBuffer(std::string text) { slot("Buffer") = Value::string(std::move(text)); }
    std::string picture() { return slot("Picture").str(); }
    // The cursor as a 0-based index (-1 when there is none).
    int cursor() { return static_cast<int>(slot("Pos").asInt64()) - 1; }
    void setCursor(int i) { slot("Pos") = Value::integer(i + 1); }

    // The variable through the block (and the subscripts when there are any).
    Value varGet();
    Value varPut(const Value& v);

    // The mask in force: while editing it was laid over the value the edit began with.
    getmask::Mask mask();
    // Buffer of the variable as the get shows it without focus.
    std::string displayBuffer();

    // Sends Display, so that subclasses that draw (or refuse to) are asked.
    void display();

private:
    Value self_;
    ObjectData* obj_ = nullptr;
    Value spare_;
};

}  // namespace rt
