// Runs cut short as if killed, for the posting's and the reversal's tests: a child process
// runs the operation and ends at the n-th call of a cut point (CORTE() in a stored text, or
// a function put in place of another), exit code 9; the test then repairs in the parent.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "runtime/runtime.h"

namespace paytest {

// Calls left before the cut in the child (0: never cut).
inline int& callsLeftBeforeCut() {
    static int left = 0;
    return left;
}

// A cut point: the process ends here on the n-th call counted by runCutAt.
inline void cutPoint() {
    int& left = callsLeftBeforeCut();
    if (left > 0 && --left == 0) _exit(9);
}

// CORTE() -> .T., a cut point for stored conditions and formulas.
inline void defineCutFunction() {
    rt::runtime().symbols.defineApplication("CORTE", [](rt::Frame&) {
        cutPoint();
        return rt::Value::logical(true);
    });
}

// Runs `fn` in a child process cut at the n-th cut point; true when the child ended there.
inline bool runCutAt(int n, const std::function<void()>& fn) {
    pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (pid == 0) {
        callsLeftBeforeCut() = n;
        fn();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

}  // namespace paytest
#endif
