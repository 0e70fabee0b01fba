// Starting the tables_worker program (worker_process.h).
#include "tests/tables/worker_process.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace tabletest {

WorkerProcess::WorkerProcess(const std::vector<std::string>& args) {
    std::vector<std::string> all{TABLES_WORKER_PATH};
    all.insert(all.end(), args.begin(), args.end());
#ifdef _WIN32
    std::vector<std::string> quoted;
    for (const std::string& a : all) quoted.push_back("\"" + a + "\"");
    std::vector<const char*> argv;
    for (const std::string& a : quoted) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    intptr_t h = _spawnv(_P_NOWAIT, all[0].c_str(), argv.data());
    started_ = h != -1;
    id_ = h;
#else
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    started_ = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
    id_ = pid;
#endif
}

WorkerProcess::~WorkerProcess() {
    if (started_ && !done_) {
        kill();
        wait();
    }
}

int WorkerProcess::wait() {
    if (!started_ || done_) return code_;
#ifdef _WIN32
    int status = -1;
    _cwait(&status, static_cast<intptr_t>(id_), 0);
    code_ = status;
#else
    int status = 0;
    while (waitpid(static_cast<pid_t>(id_), &status, 0) < 0) {}
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    done_ = true;
    return code_;
}

void WorkerProcess::kill() {
    if (!started_ || done_) return;
#ifdef _WIN32
    TerminateProcess(reinterpret_cast<HANDLE>(id_), 9);
#else
    ::kill(static_cast<pid_t>(id_), SIGKILL);
#endif
}

}  // namespace tabletest
