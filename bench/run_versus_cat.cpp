// The whole command-line run of a fleet with piped answers against `cat` of
// the same two files, started alternately without a shell, N rounds:
//
//   run_versus_cat [--rounds N] [--folder DIR] [--cat PATH] [--floor PATH]
//                  BINARY FLEET ANSWERS
//
// Each round runs `BINARY FLEET RESULT < ANSWERS > /dev/null` and
// `cat FLEET ANSWERS > /dev/null` in a fresh folder under DIR (default
// $TMPDIR or /tmp; its file system decides what the fsync of the result
// costs), the two in turn and the first of them changing every round. The
// time of each is from fork to the end of wait4, the peak memory wait4's
// ru_maxrss. With --floor, the I/O floor (bench/io_floor.cpp) takes its
// turn too: `FLOOR FLEET BYTES FLOOR < ANSWERS`, BYTES being the RESULT.anf
// the first run wrote, so that it reads, writes and replaces as much; the
// three turns rotate every round. Prints the medians, the ratio of the
// medians and the 10th and 90th percentiles, and one line for scripts:
//   ratio=R run_ms=T cat_ms=T run_kb=K cat_kb=K [floor_ratio=R floor_ms=T]
// A run that fails (exit status, or no RESULT.anf) stops everything.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sample {
    double ms = 0;
    long kb = 0;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "run_versus_cat: %s\n", why.c_str());
    std::exit(2);
}

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs `argv` in `folder` with standard input from `input` (none: /dev/null)
// and output to /dev/null.
Sample run(const std::vector<std::string>& argv, const fs::path& folder, const char* input) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const double start = now_ms();
    const pid_t child = fork();
    if (child < 0) fail(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        const int in = open(input ? input : "/dev/null", O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        close(in);
        close(out);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) fail("wait4 failed");
    const double end = now_ms();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(argv[0] + " ended with status " + std::to_string(WEXITSTATUS(status)));
    return {end - start, usage.ru_maxrss};
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double at = p * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 300;
    std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string cat = "/bin/cat";
    std::string floorProgram;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--folder" && i + 1 < argc)
            folder = argv[++i];
        else if (a == "--cat" && i + 1 < argc)
            cat = argv[++i];
        else if (a == "--floor" && i + 1 < argc)
            floorProgram = fs::absolute(argv[++i]).string();
        else
            files.push_back(a);
    }
    if (files.size() != 3 || rounds < 1)
        fail(
            "usage: run_versus_cat [--rounds N] [--folder DIR] [--cat PATH] [--floor PATH] "
            "BINARY FLEET ANSWERS");
    const std::string binary = fs::absolute(files[0]).string();

    std::string pattern = (fs::path(folder) / "run_versus_cat.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fail("cannot make a folder in " + folder);
    const fs::path work = pattern;
    fs::copy_file(files[1], work / "fleet.flt");
    fs::copy_file(files[2], work / "answers.txt");
    const std::string answers = (work / "answers.txt").string();
    const std::vector<std::string> program = {binary, "FLEET.FLT", "RESULT"};
    const std::vector<std::string> reference = {cat, "fleet.flt", "answers.txt"};

    // Once outside the timing, and the result checked.
    run(program, work, answers.c_str());
    std::ifstream result(work / "RESULT.anf");
    if (!result) fail("the run wrote no RESULT.anf");
    run(reference, work, nullptr);
    const int turns = floorProgram.empty() ? 2 : 3;
    const std::vector<std::string> floorRun = {floorProgram, "fleet.flt", "bytes.anf", "FLOOR"};
    if (turns == 3) {
        fs::copy_file(work / "RESULT.anf", work / "bytes.anf");
        run(floorRun, work, answers.c_str());
        if (fs::file_size(work / "FLOOR.anf") != fs::file_size(work / "RESULT.anf"))
            fail("the floor wrote a FLOOR.anf unlike RESULT.anf");
    }

    std::vector<double> runMs, catMs, floorMs;
    std::vector<double> runKb, catKb;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < turns; ++turn) {
            const int which = (turn + round) % turns;
            if (which == 0) {
                const Sample s = run(program, work, answers.c_str());
                runMs.push_back(s.ms);
                runKb.push_back(static_cast<double>(s.kb));
            } else if (which == 1) {
                const Sample s = run(reference, work, nullptr);
                catMs.push_back(s.ms);
                catKb.push_back(static_cast<double>(s.kb));
            } else {
                floorMs.push_back(run(floorRun, work, answers.c_str()).ms);
            }
        }
    }
    fs::remove_all(work);

    const double run50 = percentile(runMs, 0.5);
    const double cat50 = percentile(catMs, 0.5);
    std::printf("%d rounds in %s\n", rounds, folder.c_str());
    std::printf("%-10s median %.3f ms (10%% %.3f, 90%% %.3f), peak %.0f kB\n", "antifleet", run50,
                percentile(runMs, 0.1), percentile(runMs, 0.9), percentile(runKb, 0.5));
    std::printf("%-10s median %.3f ms (10%% %.3f, 90%% %.3f), peak %.0f kB\n", "cat", cat50,
                percentile(catMs, 0.1), percentile(catMs, 0.9), percentile(catKb, 0.5));
    if (turns == 3)
        std::printf("%-10s median %.3f ms (10%% %.3f, 90%% %.3f)\n", "I/O floor",
                    percentile(floorMs, 0.5), percentile(floorMs, 0.1), percentile(floorMs, 0.9));
    std::printf("ratio of the medians %.2f\n", run50 / cat50);
    std::printf("ratio=%.3f run_ms=%.3f cat_ms=%.3f run_kb=%.0f cat_kb=%.0f", run50 / cat50, run50,
                cat50, percentile(runKb, 0.5), percentile(catKb, 0.5));
    if (turns == 3) {
        const double floor50 = percentile(floorMs, 0.5);
        std::printf(" floor_ratio=%.3f floor_ms=%.3f", run50 / floor50, floor50);
    }
    std::printf("\n");
}
