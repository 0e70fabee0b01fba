// The payroll's public variables and the arguments of its functions: reading them, setting
// publics and the caller's variables, dates given as dates or as "dd-mm-yyyy" texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/memvars.h"
#include "runtime/value.h"

namespace app::payroll {

// The visible variable; nil when there is none.
rt::Value var(std::string_view name);
// Its text; empty when it is not text.
std::string textVar(std::string_view name);
// Its number; 0 when it is not a number.
double numberVar(std::string_view name);
// True only when it is the logical true.
bool logicalVar(std::string_view name);
// Its date (date or "dd-mm-yyyy" text); 0 otherwise.
int64_t dateVar(std::string_view name);

// PUBLIC name := value: a visible variable of that name keeps its scope and takes the value.
void setPublic(std::string_view name, rt::Value v);

// A public the posting loop reads and sets for every employee: its name is resolved once
// (the variable table keeps a name's slot for the program's life), so each use skips the
// upper-casing and hashing. Reads and writes behave as var() and setPublic() on the name.
class PublicVar {
public:
    explicit PublicVar(std::string_view name);
    const rt::Value& get() const;   // nil when no variable is visible
    bool exists() const { return slot_->cell != nullptr; }
    void set(rt::Value v) const;
    // v := v + a + b for a text v (the text a + b for anything else): extended in place when
    // nobody else shares the text.
    void append(std::string_view a, std::string_view b) const;
    const std::string& name() const;

private:
    rt::Memvars::Slot* slot_;
};
// The caller's variable := value, created as a private of the caller when none is visible.
// Only for a function called by name, whose own frame is current.
void setCallerVar(std::string_view name, rt::Value v);

// A date argument: a date, a date-time's day or a "dd-mm-yyyy" text; 0 otherwise.
int64_t dateOf(const rt::Value& v);
// A whole-number argument given as a number or as digits; 0 otherwise.
int64_t wholeNumberOf(const rt::Value& v);

// A text without its leading and trailing blanks.
std::string trimmed(std::string_view text);
// A code text trimmed of blanks and in upper case.
std::string upperTrimmed(std::string_view text);

// G_TIPONOM's letter (upper case, ' ' when unset) and G_FECHA as a date.
char payType();
int64_t payDate();

// Calls a function by name when it is bound; false when it is not.
bool callIfBound(std::string_view name, std::initializer_list<rt::Value> args = {});

}  // namespace app::payroll
