// LXADDRESOURCE, LXDELRESOURCE, CHECKRES ("checkres.txt") and SETRESDEBUG.
#include "source/base/restrack.h"

#include <vector>

#include "runtime/lib/logfile.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

struct TrackedHandle {
    std::string tag;
    uint64_t handle;
    std::string stack;
};

std::vector<TrackedHandle>& tracked() {
    static std::vector<TrackedHandle> list;
    return list;
}

// The creating call chain "NAME(line)->NAME(line)...", from the caller of the wrapper's
// caller outward. Called by name, level 0 is LXADDRESOURCE, 1 the wrapper, 2 the routine that
// called it, so the chain starts at 3; from C++ there is no LXADDRESOURCE frame, so at 2.
std::string creatingChain(int first) {
    std::string text;
    for (int level = first;; ++level) {
        rt::Frame* f = rt::runtime().frameAt(level);
        if (!f || f->name.empty()) break;
        text += std::string(f->name) + "(" + std::to_string(f->line) + ")->";
    }
    if (!text.empty()) text.resize(text.size() - 2);
    return text;
}

Value fnLxAddResource(Frame& f) {
    tracked().push_back({f.arg(2).str(), f.arg(1).asHandle(), creatingChain(3)});
    return Value();
}

Value fnLxDelResource(Frame& f) {
    untrackResource(f.arg(1).asHandle());
    return Value();
}

Value fnCheckRes(Frame&) {
    for (const TrackedHandle& t : tracked()) {
        if (!t.handle) continue;
        Value line[] = {Value::string(t.tag + "," + std::to_string(static_cast<int64_t>(t.handle)) + "," + t.stack + "\r\n")};
        rt::libfiles::appendLogLine("checkres.txt", line);
    }
    Value rule[] = {Value::string(std::string(100, '='))};
    rt::libfiles::appendLogLine("checkres.txt", rule);
    return Value();
}

}  // namespace

void trackResource(uint64_t handle, const std::string& tag) { tracked().push_back({tag, handle, creatingChain(2)}); }

void untrackResource(uint64_t handle) {
    std::vector<TrackedHandle>& list = tracked();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->handle == handle) {
            list.erase(it);
            break;
        }
}

void registerResourceTracker() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LXADDRESOURCE", fnLxAddResource}, {"LXDELRESOURCE", fnLxDelResource}, {"CHECKRES", fnCheckRes},
        {"SETRESDEBUG", rt::answerNil},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
