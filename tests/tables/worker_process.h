// Starting, waiting for and killing the tables_worker program (a second terminal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabletest {

class WorkerProcess {
public:
    explicit WorkerProcess(const std::vector<std::string>& args);
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    bool started() const { return started_; }
    int wait();    // exit code
    void kill();   // ends it at once, as a power cut or the task manager would

private:
    int64_t id_ = -1;
    bool started_ = false;
    bool done_ = false;
    int code_ = -1;
};

}  // namespace tabletest
