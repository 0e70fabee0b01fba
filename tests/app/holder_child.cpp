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
        bool held = r.call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(table), text("H"),
                                         rt::Value::logical(true)})
                        .asLogical();
        if (held && record > 0) {
            r.call("DBGOTO", {num(record)});
            held = r.call("RLOCK").asLogical();
        } else if (held) {
            held = r.call("FLOCK").asLogical();
        }
        announceFile("ready", held ? "1" : "0");
        waitForFile("release");
        childReport("done");
    }
} lockHolderChild;

}  // namespace
}  // namespace apptest
