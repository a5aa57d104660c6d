// A stand-in for the program in the window tests: opens the window through
// openWindow, shows the main screen with the lamp off and writes each key it
// receives to LOG, a line each; Alt+I switches the lamp as the editor does.
// It polls for keys as the editor's loop does, so an idle probe costs what an
// idle editor costs. Closing the window ends it as it ends the program.
//   window_probe LOG
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "base/run_end.h"
#include "platform/launch/program_files.h"
#include "platform/screen/graphics_display.h"
#include "platform/window/window_loader.h"
#include "platform/window/window_module.h"
#include "screen/main_screen.h"

namespace {

std::string keyName(af::Key key) {
    struct Named {
        af::Key key;
        const char* name;
    };
    static constexpr Named names[] = {
        {af::Key::up, "up"},     {af::Key::down, "down"}, {af::Key::pgUp, "pgup"},
        {af::Key::pgDn, "pgdn"}, {af::Key::altQ, "altq"}, {af::Key::altI, "alti"},
        {af::Key::altA, "alta"}, {af::Key::altS, "alts"}, {af::Key::altH, "alth"},
        {af::Key::f12, "f12"},
    };
    for (const Named& named : names)
        if (named.key == key) return named.name;
    if (key.extended()) return "scan " + std::to_string(static_cast<int>(key.scan));
    return "char " + std::to_string(key.ch);
}

struct Log {
    std::FILE* file = nullptr;
    explicit Log(const char* path) : file(std::fopen(path, "w")) {}
    ~Log() {
        if (file) std::fclose(file);
    }
    void line(const std::string& text) const {
        std::fprintf(file, "%s\n", text.c_str());
        std::fflush(file);
    }
};

int run(const Log& log) {
    af::PresenterOpening opening = af::openWindow(af::programFileCandidates(af::windowModuleFile));
    if (!opening.presenter) {
        std::fprintf(stderr, "window_probe: %s\n", opening.problem.c_str());
        return 2;
    }
    af::GraphicsDisplay display(std::move(opening.presenter));
    display.enterGraphicsMode();
    af::drawMainScreen(display);
    af::drawCleverLamp(display, false);
    bool clever = false;
    bool shown = false;
    for (;;) {
        const std::optional<af::Key> key = display.pollKey();
        if (!shown) {
            log.line("shown");  // the first poll has presented the screen
            shown = true;
        }
        if (!key) continue;
        log.line(keyName(*key));
        if (*key == af::Key::altI) {
            clever = !clever;
            af::drawCleverLamp(display, clever);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_probe LOG\n");
        return 2;
    }
    const Log log(argv[1]);
    if (!log.file) {
        std::perror(argv[1]);
        return 2;
    }
    try {
        return run(log);
    } catch (const af::RunEnded& end) {
        // Reached only once the display, and with it the window, is gone.
        log.line("ended");
        return end.exitStatus;
    } catch (const std::exception& error) {
        log.line(std::string("error ") + error.what());
        return 1;
    }
}
