// Starting the tables_worker program (worker_process.h).
#include "tests/tables/worker_process.h"

#include <chrono>

namespace tabletest {

namespace {

// The longest a worker's job may take.
constexpr std::chrono::seconds kWorkerLimit{120};

}  // namespace

WorkerProcess::WorkerProcess(const std::vector<std::string>& args) : child_(TABLES_WORKER_PATH, args) {}

int WorkerProcess::wait() {
    rt::process::ChildOutcome outcome = child_.wait(kWorkerLimit);
    return outcome.status == rt::process::ChildOutcome::Status::Exited ? outcome.exitCode : -1;
}

void WorkerProcess::kill() { child_.end(); }

}  // namespace tabletest
