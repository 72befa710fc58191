/*
 * Launches the game as a child process and hands its exit status and output to the tests.
 * startTivolan returns while the child runs, leaving the caller to reap it with waitpid;
 * runTivolan waits, then reads both streams back from files in the scratch directory.
 */
#pragma once
// Runs the real tivolan binary and collects what it printed.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_app {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts the binary with its output going to these files, and returns at once.
inline pid_t startTivolan(const std::vector<std::string>& args, const char* outFile = "/dev/null",
                          const char* errFile = "/dev/null") {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> copy = args;
        std::string prog = TIVOLAN_BINARY;
        // These pointers refer into prog and copy, which must stay unchanged until execv; the list
        // has to end with a null.
        std::vector<char*> argv{prog.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        // _exit keeps the forked child from flushing the test's buffers or running its exit
        // handlers.
        if (!freopen(outFile, "w", stdout) || !freopen(errFile, "w", stderr)) _exit(126);
        execv(prog.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

inline RunResult runTivolan(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    std::filesystem::create_directories(scratch);
    const auto outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
    const pid_t pid = startTivolan(args, outFile.c_str(), errFile.c_str());
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    // A child ended by a signal has no exit code and reports -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(outFile);
    r.err = readFile(errFile);
    return r;
}

inline std::filesystem::path scratchDir(const std::string& name) {
    // The process id keeps simultaneous test runs apart.
    auto d = std::filesystem::temp_directory_path() / ("tivolan-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Counts line breaks, so "a\nb" gives 1.
inline int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s)
        if (c == '\n') ++n;
    return n;
}

}  // namespace testing_app
