// fenwarp-cli patch as a whole process, beside cp of the template and
// srec_cat doing the same replacement, on a 4 MB template and on one of
// 9.8 MB (the size of the gateway's own image). Each is started with
// posix_spawn and waited for, so the figures hold what a user waits for: the
// program's start, its work and its end, and nothing of this harness. Run with
// --benchmark_enable_random_interleaving so that a busy moment of the machine
// weighs on all alike; bench/firmware_ratios.sh prints the ratios.
//
// "Patch" is the usual update: the master template stands unchanged and
// update.log knows it. "PatchTemplateHashed" is the first update after the
// template changed (update.log removed before each run).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/firmware/bank_ranges.h"
#include "core/firmware/s_record.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program under test: $FENWARP_CLI, else the one beside the bench folder.
fs::path cli_program() {
    if (const char* given = std::getenv("FENWARP_CLI")) return fs::absolute(given);
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "fenwarp-cli";
}

// A program folder with a template of `tenths` tenths of a megabyte, a
// project with its five bank files, and a copy of fenwarp-cli, which finds
// its folder beside itself.
class ProgramFolder {
  public:
    explicit ProgramFolder(int tenths)
        : root_(fs::temp_directory_path() / ("fenwarp-process-bench-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(tenths))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "MASTER");
        fs::create_directories(bin());
        fs::create_directories(root_ / "out");
        fs::copy_file(cli_program(), cli());
        write_template(static_cast<std::size_t>(tenths) * (1 << 20) / 10);
        for (int k = 1; k <= 5; ++k) write_bank(k);
        // A template's digest is trusted only once the file has stood
        // unchanged for two seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    }
    ~ProgramFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path cli() const { return root_ / "fenwarp-cli"; }
    fs::path image() const { return root_ / "MASTER" / "Brax_Traslate.sx"; }
    fs::path project() const { return root_ / "PROJECTS" / "P"; }
    fs::path bin() const { return project() / "bin"; }
    fs::path out() const { return root_ / "out"; }

  private:
    // S2 records of 32 bytes from 0x300000 on, CR LF ended, until the size.
    void write_template(std::size_t size) const {
        std::mt19937 random(7);
        std::string text = "S00F000068656C6C6F202020202000003C\r\n";
        std::array<std::uint8_t, 32> data{};
        for (std::uint32_t address = 0x300000; text.size() < size; address += 32) {
            for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
            text += fenwarp::s2_record(address, data) + "\r\n";
        }
        text += "S804300000CB\r\n";
        std::ofstream(image(), std::ios::binary) << text;
    }
    void write_bank(int k) const {
        std::string bytes(fenwarp::BankRanges::size, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * k);
        std::ofstream(bin() / ("bank" + std::to_string(k) + ".bin"), std::ios::binary) << bytes;
    }

    fs::path root_;
};

ProgramFolder& folder(int tenths) {
    static std::map<int, std::unique_ptr<ProgramFolder>> folders;
    auto& made = folders[tenths];
    if (!made) made = std::make_unique<ProgramFolder>(tenths);
    return *made;
}

struct Run {
    double seconds = 0;
    bool ok = false;
};

// One whole process, its output to /dev/null.
Run run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run done;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid)
            done.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return done;
}

// The peak resident memory of one run, in KiB, as GNU time tells it (the
// rusage of a child spawned from this process would count this process's
// pages, which the child holds until its exec); -1 without /usr/bin/time.
long peak_kib(const std::vector<std::string>& argv) {
    const fs::path report =
        fs::temp_directory_path() / ("fenwarp-process-bench-peak-" + std::to_string(::getpid()));
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report.string()};
    timed.insert(timed.end(), argv.begin(), argv.end());
    long kib = -1;
    if (fs::exists(timed[0]) && run(timed).ok) std::ifstream(report) >> kib;
    fs::remove(report);
    return kib;
}

// Times the command over the iterations; `before` runs outside the timing.
template <typename Before>
void time_process(benchmark::State& state, const std::vector<std::string>& argv, Before before) {
    for (auto _ : state) {
        before();
        const Run done = run(argv);
        if (!done.ok) {
            state.SkipWithError(("failed: " + argv[0]).c_str());
            return;
        }
        state.SetIterationTime(done.seconds);
    }
    before();
    state.counters["peak_kib"] = static_cast<double>(peak_kib(argv));
    state.counters["template_kib"] =
        static_cast<double>(fs::file_size(folder(static_cast<int>(state.range(0))).image()) / 1024);
}

void BM_ProcessPatch(benchmark::State& state) {
    ProgramFolder& f = folder(static_cast<int>(state.range(0)));
    run({f.cli().string(), "patch", "P"});  // update.log learns the template
    time_process(state, {f.cli().string(), "patch", "P"}, [] {});
}

void BM_ProcessPatchTemplateHashed(benchmark::State& state) {
    ProgramFolder& f = folder(static_cast<int>(state.range(0)));
    const fs::path log = f.project() / "update.log";
    time_process(state, {f.cli().string(), "patch", "P"}, [&] { fs::remove(log); });
}

void BM_ProcessCp(benchmark::State& state) {
    ProgramFolder& f = folder(static_cast<int>(state.range(0)));
    time_process(state, {"/bin/cp", f.image().string(), (f.out() / "cp.sx").string()}, [] {});
}

void BM_ProcessSrecCat(benchmark::State& state) {
    ProgramFolder& f = folder(static_cast<int>(state.range(0)));
    const std::vector<std::string> argv = {"/usr/bin/srec_cat",
                                           f.image().string(),
                                           "-exclude",
                                           "0x388000",
                                           "0x38C000",
                                           "-exclude",
                                           "0x398000",
                                           "0x39C000",
                                           (f.bin() / "bank1.bin").string(),
                                           "-binary",
                                           "-offset",
                                           "0x388000",
                                           (f.bin() / "bank2.bin").string(),
                                           "-binary",
                                           "-offset",
                                           "0x398000",
                                           "-o",
                                           (f.out() / "srec_cat.sx").string(),
                                           "-obs=32",
                                           "-address-length=3",
                                           "-disable=data-count"};
    time_process(state, argv, [] {});
}

// The program alone, for the memory the patch takes beyond its own.
void BM_ProcessHelp(benchmark::State& state) {
    ProgramFolder& f = folder(static_cast<int>(state.range(0)));
    time_process(state, {f.cli().string(), "--help"}, [] {});
}

}  // namespace

#define FENWARP_PROCESS_BENCHMARK(name) \
    BENCHMARK(name)->Arg(40)->Arg(98)->UseManualTime()->Unit(benchmark::kMillisecond)

FENWARP_PROCESS_BENCHMARK(BM_ProcessPatch);
FENWARP_PROCESS_BENCHMARK(BM_ProcessPatchTemplateHashed);
FENWARP_PROCESS_BENCHMARK(BM_ProcessCp);
FENWARP_PROCESS_BENCHMARK(BM_ProcessSrecCat);
FENWARP_PROCESS_BENCHMARK(BM_ProcessHelp);

BENCHMARK_MAIN();
