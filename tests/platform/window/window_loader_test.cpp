#include "platform/window/window_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/launch/program_files.h"
#include "platform/window/window_module.h"

namespace af {
namespace {

// Sets the variables that decide where a window could go for one case and
// puts them back afterwards. The Wayland socket is looked for in a folder
// without one, so that a desktop's own compositor does not answer.
struct WindowEnvironment {
    static constexpr const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                            "XDG_RUNTIME_DIR"};
    std::optional<std::string> saved[4];

    WindowEnvironment(const char* display, const char* wayland, const char* driver) {
        const std::string runtime = ::testing::TempDir();
        const char* wanted[] = {display, wayland, driver, runtime.c_str()};
        for (int i = 0; i < 4; ++i) {
            if (const char* value = std::getenv(names[i])) saved[i] = value;
            if (wanted[i])
                ::setenv(names[i], wanted[i], 1);
            else
                ::unsetenv(names[i]);
        }
    }
    ~WindowEnvironment() {
        for (int i = 0; i < 4; ++i) {
            if (saved[i])
                ::setenv(names[i], saved[i]->c_str(), 1);
            else
                ::unsetenv(names[i]);
        }
    }
};

// The real module, built next to the tests; no X server answers at :59999.
TEST(WindowLoader, SaysWhyNoWindowIsPossible) {
    if (!ANTIFLEET_HAS_WINDOW) GTEST_SKIP() << "built without the window module";
    struct Case {
        const char* name;
        const char* display;
        const char* wayland;
        const char* driver;
        const char* problem;  // a part of the reason
    };
    const Case cases[] = {
        {"no graphical session", nullptr, nullptr, nullptr,
         "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"empty variables", "", "", nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"no server: SDL's invisible fallback", ":59999", nullptr, nullptr, "\"offscreen\""},
        {"offscreen asked for", ":59999", nullptr, "offscreen", "\"offscreen\""},
        {"dummy asked for", ":59999", nullptr, "dummy", "\"dummy\""},
        {"X11 asked for, no server", ":59999", nullptr, "x11", "SDL cannot start its video"},
    };
    for (const Case& c : cases) {
        const WindowEnvironment environment(c.display, c.wayland, c.driver);
        const PresenterOpening opening = openWindow(programFileCandidates(windowModuleFile));
        EXPECT_FALSE(opening.presenter) << c.name;
        EXPECT_NE(opening.problem.find(c.problem), std::string::npos)
            << c.name << ": " << opening.problem;
    }
}

}  // namespace
}  // namespace af
