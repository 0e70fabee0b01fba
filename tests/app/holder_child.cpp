// The lock holder's side in the child process.
#include "tests/app/holder_child.h"

#include "runtime/runtime.h"

namespace apptest {
namespace {

struct LockHolderChild {
    LockHolderChild() {
        std::string job = childJob();
        if (job.rfind("holdlock|", 0) != 0) return;
        size_t a = job.find('|', 9), b = job.find('|', a + 1);
        std::filesystem::current_path(job.substr(9, a - 9));
        std::string table = job.substr(a + 1, b - a - 1);
        int64_t record = std::stoll(job.substr(b + 1));
        rt::Runtime& r = rt::runtime();
        bool opened = r.call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(table), text("H"),
                                           rt::Value::logical(true)})
                          .asLogical();
        bool held = false;
        if (opened && record > 0) {
            r.call("DBGOTO", {num(record)});
            held = r.call("RLOCK").asLogical();
        } else if (opened) {
            held = r.call("FLOCK").asLogical();
        }
        // A refusal names its step, so a failing test says whether the open or the lock failed.
        announceFile("ready", held ? "1" : opened ? "0-lock-refused" : "0-open-failed");
        waitForFile("release");
        childReport("done");
    }
} lockHolderChild;

}  // namespace
}  // namespace apptest
