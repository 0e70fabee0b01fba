// Another terminal holding a lock, run as a child process: "holdlock|<folder>|<table>|<record>"
// opens the table shared and locks that record (0: the whole file), writes "ready" and keeps
// the lock until the file "release" appears.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/app_fixture.h"
#include "tests/app/child_process.h"

namespace apptest {

class LockHolder {
public:
    LockHolder(const std::filesystem::path& folder, const std::string& table, int64_t record)
        : folder_(folder),
          child_("holdlock|" + folder.string() + "|" + table + "|" + std::to_string(record)) {
        answer_ = child_.announced((folder / "ready").string());
        ready_ = answer_ == "1";
        if (!ready_) std::fprintf(stderr, "the other terminal does not hold %s record %lld: %s\n", table.c_str(),
                                  static_cast<long long>(record), answer_.c_str());
    }
    ~LockHolder() { release(); }
    bool holding() const { return ready_; }
    // Lets the lock go and waits for the other terminal to end.
    void release() {
        if (released_) return;
        released_ = true;
        std::ofstream(folder_ / "release") << "1";
        child_.wait();
        std::filesystem::remove(folder_ / "ready");
        std::filesystem::remove(folder_ / "release");
    }

private:
    std::filesystem::path folder_;
    RunningChild child_;
    std::string answer_;
    bool ready_ = false, released_ = false;
};

}  // namespace apptest
