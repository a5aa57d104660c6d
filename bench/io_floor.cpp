// The floor under the command-line run: the same input and output and the
// same whole-file replace, nothing else.
//
//   io_floor FLEET BYTES RESULT < ANSWERS
//
// Reads FLEET, the answers on standard input and BYTES (what the run wrote
// as RESULT.anf), writes BYTES to standard output, and replaces RESULT.anf
// with BYTES by the calls the program's replace makes: the old file's
// lstat (a link is followed, a mode kept), the umask read, the ending
// signals held, an unnamed file opened in the folder (O_TMPFILE), write,
// fsync, a name from the process id given through /proc/self/fd (linkat),
// close, rename over the old file, the fsync of the folder, the signals let
// through. Then it reads forecast.txt if there is one, as the run does
// after its replace. Linked as the program is, so that its start costs the
// same.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool readAll(int fd, std::string& into) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

bool readFile(const char* path, std::string& into) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = readAll(fd, into);
    ::close(fd);
    return read;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: io_floor FLEET BYTES RESULT < ANSWERS\n");
        return 2;
    }
    std::string fleet, answers, bytes;
    if (!readFile(argv[1], fleet) || !readAll(0, answers) || !readFile(argv[2], bytes)) return 1;
    if (!writeAll(1, bytes)) return 1;

    const std::string target = std::string(argv[3]) + ".anf";
    struct stat old = {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    sigset_t held, before;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&held, s);
    ::pthread_sigmask(SIG_BLOCK, &held, &before);
    const int fd =
        ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, exists ? old.st_mode & 07777 : 0666 & ~mask);
    if (fd < 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) return 1;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const std::string temp = ".af." + std::to_string(::getpid());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) return 1;
    if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) return 1;
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) return 1;
    ::close(folder);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);

    std::string forecast;
    readFile("forecast.txt", forecast);
    return 0;
}
