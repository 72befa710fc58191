// Start-up time of the whole program in a window (SDL's dummy video driver, so it runs anywhere):
// from the process start to the first drawn frame of the start-up scene, and to the home menu's
// first drawn frame. The program says both on its --verbose lines; the start-up scene's own
// loading animation (its smoothed bar) runs on the game clock, and the second figure says how much
// of the time that was. Medians of the runs are reported as counters in milliseconds.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int runProgram(const std::vector<std::string>& args, const fs::path& errFile) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartUpToHome(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("tivolan-bench-startup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path seed = dir / "seed";
    // A player who answered the consent panel: the start-up scene goes straight to its loading.
    {
        fs::create_directories(dir);
        std::ofstream(dir / "accept.txt") << "wait 0.3\ntap-text \"Accept & Play\"\nquit\n";
        if (runProgram({TIVOLAN_BINARY, "--headless", "--scene", "logo", "--data-dir", seed.string(), "--script",
                        (dir / "accept.txt").string()},
                       dir / "seed.err") != 0) {
            state.SkipWithError("the seed run failed");
            return;
        }
    }
    const std::regex first("First frame shown ([0-9]+) ms after start");
    const std::regex home("Home menu shown ([0-9]+) ms after start, ([0-9]+) ms of it on the game clock");
    std::vector<double> firstMs, homeMs, beyondMs;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::copy(seed, data, fs::copy_options::recursive);
        fs::remove(data / "window.json");
        state.ResumeTiming();
        runProgram({TIVOLAN_BINARY, "--data-dir", data.string(), "--seconds", "5", "--verbose", "--size", "540x960"},
                   dir / "run.err");
        state.PauseTiming();
        std::stringstream err;
        err << std::ifstream(dir / "run.err").rdbuf();
        const std::string text = err.str();
        std::smatch m;
        if (std::regex_search(text, m, first)) firstMs.push_back(std::stod(m[1]));
        if (std::regex_search(text, m, home)) {
            homeMs.push_back(std::stod(m[1]));
            beyondMs.push_back(std::stod(m[1]) - std::stod(m[2]));
        }
        state.ResumeTiming();
    }
    if (firstMs.empty() || homeMs.empty()) {
        state.SkipWithError("the program did not say when its frames were shown");
    } else {
        state.counters["first_frame_ms"] = median(firstMs);
        state.counters["home_ms"] = median(homeMs);
        state.counters["home_beyond_animation_ms"] = median(beyondMs);
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_StartUpToHome)->Iterations(7)->Unit(benchmark::kSecond);
