// fenwarp-cli patch as a whole process, the way a technician waits for it, on
// synthetic S-record templates of 4 MiB and 10 MiB, beside
//  - a durable copy of the template: dd if=TEMPLATE of=COPY bs=1M conv=fsync;
//  - srec_cat doing the same replacement of banks 1 and 2 (its image is
//    checked once with srec_cmp to hold the same data as the patch's);
//  - a plain cp of the template, for reference;
// and on a tiny template (the bank ranges alone), whose patch stands for the
// program's own memory. Each command is started with posix_spawnp and waited
// for, so a figure holds its start, its work and its end, and nothing of this
// harness. Every benchmark times one process a repetition: run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, so that
// the runs of all commands alternate and a busy moment of the machine weighs
// on all alike. bench/firmware_ratios.sh prints the medians, the ratios and
// the goals.
//
// The project is made as a technician makes one: `fenwarp-cli new P`, then
// `fenwarp-cli compile P`, which writes the bank files and the record of
// their set. The folders lie in $FENWARP_BENCH_DIR, else beside this program:
// on the build's disk, not on a /tmp that may be a tmpfs, where a flush
// costs nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Command = std::vector<std::string>;

constexpr std::uint32_t bank1 = 0x388000;
constexpr std::uint32_t bank2 = 0x398000;
constexpr std::uint32_t bank_size = 0x4000;

struct Run {
    double seconds = 0;
    bool ok = false;
};

// One whole process, found on PATH unless named with its folder, its output
// to /dev/null. With `errors_shown` its standard error stays this program's,
// so that a failing preparation says why.
Run run(const Command& argv, bool errors_shown = false) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!errors_shown) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run done;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid)
            done.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return done;
}

// The peak resident memory of one run in KiB, as GNU time reads it from the
// rusage of its own child; -1 without /usr/bin/time. (The rusage of a child
// spawned from here would count this process's pages: posix_spawn lends it
// our memory until its exec.)
double peak_kib(const Command& argv) {
    const fs::path time_program = "/usr/bin/time";
    if (!fs::exists(time_program)) return -1;
    const fs::path report =
        fs::temp_directory_path() / ("fenwarp-firmware-bench-peak-" + std::to_string(::getpid()));
    Command timed = {time_program.string(), "-f", "%M", "-o", report.string()};
    timed.insert(timed.end(), argv.begin(), argv.end());
    long kib = -1;
    if (run(timed).ok) std::ifstream(report) >> kib;
    fs::remove(report);
    return static_cast<double>(kib);
}

// One S2 record of 32 bytes, CR LF ended, written here apart from the code
// under test.
std::string s2_line(std::uint32_t address, const std::array<std::uint8_t, 32>& data) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::uint8_t, 36> bytes{};
    bytes[0] = 3 + 32 + 1;
    bytes[1] = static_cast<std::uint8_t>(address >> 16);
    bytes[2] = static_cast<std::uint8_t>(address >> 8);
    bytes[3] = static_cast<std::uint8_t>(address);
    std::copy(data.begin(), data.end(), bytes.begin() + 4);
    unsigned sum = 0;
    std::string line = "S2";
    for (std::uint8_t b : bytes) {
        line += digits[b >> 4];
        line += digits[b & 15];
        sum += b;
    }
    const unsigned checksum = ~sum & 0xFF;
    line += digits[checksum >> 4];
    line += digits[checksum & 15];
    return line + "\r\n";
}

// A template of about `size` bytes: a header, program records from 0x100000
// up to half the size, banks 1 and 2 whole (an older configuration) with a
// few records between them, more program records from 0x400000 up to the
// size, and the end record. Size 0 gives the bank ranges alone.
std::string template_text(std::size_t size) {
    std::mt19937 random(7);
    std::string text = "S00F000068656C6C6F202020202000003C\r\n";
    const auto records = [&](std::uint32_t address, auto done) {
        std::array<std::uint8_t, 32> data{};
        for (; !done(address); address += 32) {
            for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
            text += s2_line(address, data);
        }
    };
    records(0x100000, [&](std::uint32_t a) { return a == bank1 || text.size() >= size / 2; });
    records(bank1, [](std::uint32_t a) { return a == bank1 + bank_size; });
    records(0x390000, [](std::uint32_t a) { return a == 0x390800; });
    records(bank2, [](std::uint32_t a) { return a == bank2 + bank_size; });
    records(0x400000, [&](std::uint32_t) { return text.size() >= size; });
    return text + "S804100000EB\r\n";
}

// The program under test: $FENWARP_CLI, else the one in the build folder
// above this program's.
fs::path cli_program() {
    if (const char* given = std::getenv("FENWARP_CLI")) return fs::absolute(given);
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "fenwarp-cli";
}

fs::path work_folder() {
    if (const char* given = std::getenv("FENWARP_BENCH_DIR")) return fs::absolute(given);
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A program folder: a copy of fenwarp-cli (which finds its folder beside
// itself), MASTER/Brax_Traslate.sx of `mib` MiB, the project P compiled, and
// a folder for the copies and srec_cat's image. Every command runs once here,
// outside the timing, so that the timed runs find warm caches alike.
class ProgramFolder {
  public:
    explicit ProgramFolder(int mib)
        : root_(work_folder() / ("fenwarp-firmware-bench-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(mib))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "MASTER");
        fs::create_directories(out());
        fs::copy_file(cli_program(), cli());
        std::ofstream(image(), std::ios::binary)
            << template_text(static_cast<std::size_t>(mib) << 20);
        prepare();
        // The template and the project on disk, so that their write-back
        // does not fall into a timed run.
        ::sync();
    }
    ~ProgramFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Why the folder cannot be benchmarked, or empty.
    const std::string& error() const { return error_; }
    // Why srec_cat cannot stand beside the patch, or empty.
    const std::string& srec_error() const { return srec_error_; }

    Command patch() const { return {cli().string(), "patch", "P"}; }
    Command durable_copy() const {
        return {"dd", "if=" + image().string(), "of=" + (out() / "dd.sx").string(), "bs=1M",
                "conv=fsync"};
    }
    Command cp() const { return {"cp", image().string(), (out() / "cp.sx").string()}; }
    // Banks 1 and 2 from the compiled bank files in place of the template's
    // records of their ranges, in S2 records of 32 bytes as the patch writes.
    Command srec_cat() const {
        const std::string bin = (root_ / "PROJECTS" / "P" / "bin").string();
        return {"srec_cat",
                image().string(),
                "-exclude",
                hex(bank1),
                hex(bank1 + bank_size),
                "-exclude",
                hex(bank2),
                hex(bank2 + bank_size),
                bin + "/bank1.bin",
                "-binary",
                "-offset",
                hex(bank1),
                bin + "/bank2.bin",
                "-binary",
                "-offset",
                hex(bank2),
                "-o",
                srec_image().string(),
                "-obs=32",
                "-address-length=3",
                "-disable=data-count"};
    }
    double template_kib() const { return static_cast<double>(fs::file_size(image())) / 1024; }

  private:
    fs::path cli() const { return root_ / "fenwarp-cli"; }
    fs::path image() const { return root_ / "MASTER" / "Brax_Traslate.sx"; }
    fs::path patched_image() const { return root_ / "PROJECTS" / "P" / "New_Brax_Traslate.sx"; }
    fs::path out() const { return root_ / "out"; }
    fs::path srec_image() const { return out() / "srec_cat.sx"; }
    static std::string hex(std::uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%06X", value);
        return text;
    }

    void prepare() {
        const std::vector<std::pair<Command, std::string>> steps = {
            {{cli().string(), "new", "P"}, "fenwarp-cli new P failed"},
            {{cli().string(), "compile", "P"}, "fenwarp-cli compile P failed"},
            {patch(), "fenwarp-cli patch P failed"},
            {durable_copy(), "dd failed"},
            {cp(), "cp failed"}};
        for (const auto& [command, failure] : steps) {
            if (!run(command, command[0] == cli().string()).ok) {
                error_ = failure;
                return;
            }
        }
        if (!run(srec_cat(), true).ok) {
            srec_error_ = "srec_cat failed (Debian package srecord)";
        } else if (!run({"srec_cmp", srec_image().string(), patched_image().string()}).ok) {
            srec_error_ = "srec_cat's image holds other data than the patch's";
        }
    }

    fs::path root_;
    std::string error_;
    std::string srec_error_;
};

ProgramFolder& folder(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<ProgramFolder>> folders;
    const int mib = static_cast<int>(state.range(0));
    auto& made = folders[mib];
    if (!made) made = std::make_unique<ProgramFolder>(mib);
    return *made;
}

// Times the command, one run an iteration, unless `error` says why not.
void time_runs(benchmark::State& state, const Command& argv, const std::string& error) {
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        const Run done = run(argv);
        if (!done.ok) {
            state.SkipWithError(("failed: " + argv[0]).c_str());
            break;
        }
        state.SetIterationTime(done.seconds);
    }
}

void BM_Patch(benchmark::State& state) {
    const ProgramFolder& f = folder(state);
    time_runs(state, f.patch(), f.error());
    if (!f.error().empty()) return;
    state.counters["peak_kib"] = peak_kib(f.patch());
    state.counters["template_kib"] = f.template_kib();
}

void BM_DurableCopy(benchmark::State& state) {
    const ProgramFolder& f = folder(state);
    time_runs(state, f.durable_copy(), f.error());
}

void BM_Cp(benchmark::State& state) {
    const ProgramFolder& f = folder(state);
    time_runs(state, f.cp(), f.error());
}

void BM_SrecCat(benchmark::State& state) {
    const ProgramFolder& f = folder(state);
    time_runs(state, f.srec_cat(), f.error().empty() ? f.srec_error() : f.error());
}

}  // namespace

#define FENWARP_PROCESS_BENCHMARK(name) \
    BENCHMARK(name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)

// Template sizes in MiB; 0 is the tiny template of the bank ranges alone.
FENWARP_PROCESS_BENCHMARK(BM_Patch)->Arg(0)->Arg(4)->Arg(10);
FENWARP_PROCESS_BENCHMARK(BM_DurableCopy)->Arg(4)->Arg(10);
FENWARP_PROCESS_BENCHMARK(BM_Cp)->Arg(4)->Arg(10);
FENWARP_PROCESS_BENCHMARK(BM_SrecCat)->Arg(4)->Arg(10);

BENCHMARK_MAIN();
