// The floor under a code page 866 forecast.txt in a transcript: the file
// read in large blocks, each converted to UTF-8 by the program's table and
// written with one write into a pipe widened to a megabyte as the program's
// is, nothing else (no lines, no control bytes left out, no check for UTF-8).
//
//   cp866_floor FILE
//
// Writes FILE in UTF-8 to standard output.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/write_all.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp866_floor FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    struct stat status = {};
    if (::fstat(1, &status) == 0 && S_ISFIFO(status.st_mode)) ::fcntl(1, F_SETPIPE_SZ, 1 << 20);
    // As big as the program's reads.
    std::vector<char> block(64 * 1024);
    std::string out;
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0) {
            std::perror(argv[1]);
            return 1;
        }
        if (n == 0) break;
        out.clear();
        af::appendCp866AsUtf8(out, std::string_view(block.data(), static_cast<std::size_t>(n)));
        if (!af::writeAll(1, out)) return 1;
    }
    ::close(fd);
    return 0;
}
