// Control structures typed at the dot prompt, one statement at a time: IF, ELSEIF, ELSE,
// ENDIF, DO CASE, CASE, OTHERWISE, ENDCASE become calls that keep a stack of branch flags
// (the dot-prompt rule set writes those calls).
#pragma once

#include <vector>

namespace script {

class DotFlow {
public:
    bool setIf(bool cond);        // pushes cond, or false inside a branch not taken
    void setDoCase();             // pushes false
    bool setElseIf(bool cond);    // also CASE
    bool setElse();               // also OTHERWISE
    // Pops the top flag and returns the new depth. On an empty stack the current error block
    // gets error 9002 ("END with no IF in sight!" or, for ENDCASE, "ENDCAE with no DOCASE in
    // sight!") and the call breaks out.
    int setEnd(bool endCase);
    int depth() const { return static_cast<int>(flags_.size()); }

private:
    bool enclosingOff() const { return flags_.size() > 1 && !flags_[flags_.size() - 2]; }
    std::vector<bool> flags_;
};

// The interpreter's one dot-prompt stack.
DotFlow& dotFlow();

// Binds __SETIF, __SETELSEIF, __SETELSE, __SETEND, __SETDOCASE, __SETCASE, __SETOTHERWISE and
// __SETENDCASE in the run-time's symbol table.
void registerDotFlowFunctions();

}  // namespace script
