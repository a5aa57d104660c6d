// A run ended by a signal while a file is being replaced: the signal still
// ends it, and neither a temporary file nor a part of the new file stays.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../support/temp_folder.h"
#include "files/atomic_file.h"

namespace af {
namespace {

using test::InTempFolder;

// The child is in the midst of a save: writing or syncing the new file (the
// only files it writes), its system call as /proc shows it.
bool saving(pid_t child) {
    std::ifstream in("/proc/" + std::to_string(child) + "/syscall");
    long call = -1;
    return (in >> call) && (call == SYS_write || call == SYS_fsync);
}

// Waits until the child is saving; false after 10 s without.
bool waitUntilSaving(pid_t child) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!saving(child))
        if (std::chrono::steady_clock::now() > limit) return false;
    return true;
}

bool temporaryFileThere() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().starts_with(".af.")) return true;
    return false;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(InTempFolder, ASignalWhileAFileIsReplacedLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        int signal;
        int then;  // sent to the stopped child; 0: none
    };
    const Case cases[] = {
        {"SIGINT", SIGINT, 0},
        {"SIGTERM", SIGTERM, 0},
        {"SIGHUP", SIGHUP, 0},
        {"SIGQUIT", SIGQUIT, 0},
        // Stopped, then killed: the stop waits for the rename.
        {"SIGTSTP then SIGKILL", SIGTSTP, SIGKILL},
    };
    // Big enough that writing and syncing it take the child a while.
    const std::string newer(1u << 20, 'n');
    for (const Case& c : cases) {
        put("RESULT.anf", "older");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A group of its own, so that a stop stops it (see terminal_test).
            setpgid(0, 0);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            for (;;) replaceFile("RESULT.anf", newer);
        }
        if (!waitUntilSaving(child)) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            FAIL() << c.name << ": the child never wrote";
        }
        ASSERT_EQ(kill(child, c.signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, c.then ? WUNTRACED : 0), child);
        if (c.then) {
            EXPECT_TRUE(WIFSTOPPED(status)) << c.name << ": status " << status;
            if (WIFSTOPPED(status)) {
                ASSERT_EQ(kill(child, c.then), 0);
                ASSERT_EQ(waitpid(child, &status, 0), child);
            }
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == (c.then ? c.then : c.signal))
            << c.name << ": status " << status;
        EXPECT_FALSE(temporaryFileThere()) << c.name;
        const std::string left = contentOf("RESULT.anf");
        EXPECT_TRUE(left == "older" || left == newer) << c.name << ": " << left.size() << " bytes";
    }
}

// The child's replace, held for good in the midst of writing or syncing the
// new file, once it has told the parent so on the pipe at `toldFd`.
constexpr int toldFd = 100;
[[noreturn]] void tellAndHang() {
    const char byte = 1;
    if (::write(toldFd, &byte, 1) != 1) ::_exit(1);
    for (;;) ::pause();
}
long writeHangs(int /*fd*/, const char* /*bytes*/, unsigned long /*size*/) {
    tellAndHang();
}
int syncHangs(int /*fd*/) {
    tellAndHang();
}

// A save killed outright (SIGKILL, a power cut of the process) while it
// writes or syncs the new file leaves no file behind: it has no name until
// just before the rename.
TEST_F(InTempFolder, ASaveKilledWhileWritingLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        ReplaceCalls calls;
    };
    ReplaceCalls writing = systemReplaceCalls();
    writing.write = writeHangs;
    ReplaceCalls syncing = systemReplaceCalls();
    syncing.sync = syncHangs;  // the first sync is the new file's
    const Case cases[] = {{"writing", writing}, {"syncing", syncing}};
    const std::string newer(1u << 20, 'n');
    for (const Case& c : cases) {
        put("RESULT.anf", "older");
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            ::dup2(told[1], toldFd);
            replaceFile("RESULT.anf", newer, c.calls);
            ::_exit(1);  // the replace was to hang
        }
        ::close(told[1]);
        pollfd there{told[0], POLLIN, 0};
        char byte = 0;
        const bool caught = ::poll(&there, 1, 10'000) == 1 && ::read(told[0], &byte, 1) == 1;
        ::close(told[0]);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(caught) << c.name << ": the child never got there";
        EXPECT_FALSE(temporaryFileThere()) << c.name;
        EXPECT_EQ(contentOf("RESULT.anf"), "older") << c.name;
    }
}

}  // namespace
}  // namespace af
