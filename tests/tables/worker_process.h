// Starting, waiting for and killing the tables_worker program (a second terminal).
#pragma once

#include <string>
#include <vector>

#include "runtime/lib/process.h"

namespace tabletest {

class WorkerProcess {
public:
    explicit WorkerProcess(const std::vector<std::string>& args);

    bool started() const { return child_.started(); }
    int wait();    // exit code (-1 when it did not end in time: it is ended then)
    void kill();   // ends it at once, as a power cut or the task manager would

private:
    rt::process::Child child_;
};

}  // namespace tabletest
