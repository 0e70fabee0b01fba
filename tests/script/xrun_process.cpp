// Starting xrun for a test (xrun_process.h).
#include "xrun_process.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace scripttest {

namespace {

constexpr const char* kOutputFile = "xrun_output.txt";

std::string readOutput() {
    std::ifstream in(kOutputFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

XrunResult runXrun(const std::vector<std::string>& args, uint64_t addressSpace) {
    std::vector<std::string> all{XRUN_PATH};
    all.insert(all.end(), args.begin(), args.end());
    XrunResult result;
#ifdef _WIN32
    (void)addressSpace;
    std::vector<std::string> quoted;
    for (const std::string& a : all) quoted.push_back("\"" + a + "\"");
    std::vector<const char*> argv;
    for (const std::string& a : quoted) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    // The child takes this process's standard output and error: pointed at the file meanwhile.
    std::fflush(nullptr);
    const int savedOut = _dup(1), savedErr = _dup(2);
    const int file = _open(kOutputFile, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    _dup2(file, 1);
    _dup2(file, 2);
    _close(file);
    const intptr_t child = _spawnv(_P_NOWAIT, all[0].c_str(), argv.data());
    _dup2(savedOut, 1);
    _dup2(savedErr, 2);
    _close(savedOut);
    _close(savedErr);
    if (child == -1) return result;
    int status = -1;
    _cwait(&status, child, 0);
    result.exitCode = status;
#else
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        const int file = open(kOutputFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0) _exit(126);
        dup2(file, 1);
        dup2(file, 2);
        close(file);
        if (addressSpace > 0) {
            const rlimit limit{addressSpace, addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    result.output = readOutput();
    return result;
}

}  // namespace scripttest
