// antifleet: sizes one counter-ship for each enemy ship design.
#include <cstdio>
#include <cstring>

namespace {

void printUsage() {
    std::puts(
        "Usage: antifleet                      interactive: the fleet editor\n"
        "       antifleet FLEET.FLT RESULT     read a fleet file, design, write RESULT.anf\n"
        "       antifleet --help | --version");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("antifleet %s\n", ANTIFLEET_VERSION);
        return 0;
    }
    printUsage();
    return argc == 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
}
