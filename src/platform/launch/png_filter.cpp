/*
 * Makes a PNG of the screen in a separate process, and holds both ends of that exchange.
 * encodePngByFilter starts the filter program, sends it the raw pixels, one byte each, and reads
 * the PNG back; runPngFilter is the filter's side, with the encoder passed in. The end of input
 * marks the end of the pixels, and exit status 0 tells the parent that the PNG is whole.
 */
#include "platform/launch/png_filter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/write_all.h"
#include "platform/launch/handover.h"
#include "platform/launch/program_files.h"

extern char** environ;

namespace af {
namespace fs = std::filesystem;
namespace {

// The first executable regular file decides: if it is this very program the answer is none,
// without trying later candidates, so a process does not start itself as its filter.
std::optional<fs::path> filterProgram() {
    for (const fs::path& candidate : programFileCandidates(pngProgramFile)) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return fs::equivalent(candidate, "/proc/self/exe", error) ? std::nullopt
                                                                      : std::optional(candidate);
    }
    return std::nullopt;
}

// All of `fd` until its end, at most `limit` bytes; none on a failed read.
std::optional<std::string> readAll(int fd, std::size_t limit) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Checked after appending, so exactly limit bytes pass and one more fails the read.
        if (bytes.size() > limit) return std::nullopt;
    }
}

// Owns both descriptors; -1 marks an end that is not open. Code that closes an end directly must
// set it to -1, or the destructor closes that number again.
struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
    bool open() {
        int fds[2];
        // Close-on-exec leaves the child just its dup2 copies. If it inherited in.write, it would
        // hold its own input open and never see the end.
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeWrite() {
        ::close(write);
        write = -1;
    }
};

// The child as it would start from a shell: no signal blocked or ignored.
bool plainSignals(posix_spawnattr_t& attributes) {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) ==
               0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePngByFilter(const ScreenModel& screen) {
    const std::optional<fs::path> program = filterProgram();
    if (!program) return std::nullopt;
    Pipe in;
    Pipe out;
    if (!in.open() || !out.open()) return std::nullopt;
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) variables.emplace_back(*v);
    variables.push_back(std::string(handOverVersionVariable) + "=" + ANTIFLEET_VERSION);
    std::vector<char*> environment;
    // Pointers are taken only after the last push_back, since a growing vector may move its
    // strings.
    for (std::string& v : variables) environment.push_back(v.data());
    environment.push_back(nullptr);
    std::string name = program->string();
    char* arguments[] = {name.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    pid_t child = -1;
    const bool ready =
        posix_spawn_file_actions_adddup2(&actions, in.read, 0) == 0 &&
        posix_spawn_file_actions_adddup2(&actions, out.write, 1) == 0 &&
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0 &&
        plainSignals(attributes);
    const bool started = ready && ::posix_spawn(&child, name.c_str(), &actions, &attributes,
                                                arguments, environment.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (!started) return std::nullopt;
    ::close(in.read);
    in.read = -1;
    ::close(out.write);
    // While this process held the write end, readAll on out.read could not reach end of file.
    out.write = -1;
    // The filter reads the whole screen before it writes: no pipe fills
    // both ways.
    const bool sent = writeAll(
        in.write, {reinterpret_cast<const char*>(screen.pixels.data()), screen.pixels.size()});
    // The filter reads until end of input, so this must come before waiting for its answer.
    in.closeWrite();
    const std::optional<std::string> png = readAll(out.read, std::size_t{64} << 20);
    int status = 0;
    // Reached even when sending or reading failed, so the child is reaped and leaves no zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!sent || !png || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return std::vector<std::uint8_t>(png->begin(), png->end());
}

int runPngFilter(PngEncoder encode) {
    const std::optional<std::string> pixels = readAll(0, screenWidth * screenHeight);
    // At 640x480 exactly 307200 bytes are accepted; a shorter input fails here, a longer one
    // already in readAll.
    if (!pixels || pixels->size() != screenWidth * screenHeight) return 1;
    ScreenModel screen;
    for (std::size_t i = 0; i < pixels->size(); ++i)
        screen.pixels[i] = static_cast<std::uint8_t>((*pixels)[i]) & 15;
    const std::optional<std::vector<std::uint8_t>> png = encode(screen);
    if (!png) return 1;
    return writeAll(1, {reinterpret_cast<const char*>(png->data()), png->size()}) ? 0 : 1;
}

}  // namespace af
