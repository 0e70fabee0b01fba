// The child-process helper: the program started again with a job in its environment.
#include "tests/app/child_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <stdlib.h>
#endif

#include <gtest/gtest.h>

#include "app/shell/publics.h"

namespace apptest {

namespace {

constexpr const char* kJobVar = "APP_TEST_CHILD";
constexpr const char* kReportFile = "child_report.txt";

void setEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

std::string childJob() {
    const char* job = std::getenv(kJobVar);
    return job ? std::string(job) : std::string();
}

void childReport(const std::string& report) {
    {
        std::ofstream f(kReportFile, std::ios::binary | std::ios::trunc);
        f << report;
    }
    std::_Exit(0);
}

std::string runChild(const std::string& job) {
    std::filesystem::remove(kReportFile);
    setEnv(kJobVar, job);
    // The child runs no test: the filter matches none, and the job runs before main.
#ifdef _WIN32
    std::string command = "\"\"" + app::executablePath() + "\" --gtest_filter=-* >NUL 2>&1\"";
#else
    std::string command = "'" + app::executablePath() + "' --gtest_filter=-* >/dev/null 2>&1";
#endif
    int rc = std::system(command.c_str());
    setEnv(kJobVar, "");
    EXPECT_EQ(rc, 0);
    std::ifstream f(kReportFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace apptest
