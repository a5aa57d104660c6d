#include "platform/window/window_loader.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/run_end.h"
#include "platform/window/prepared_icons.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_module.h"

namespace af {
namespace fs = std::filesystem;
namespace {

// A variable that is set but empty counts as absent.
bool environmentHas(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string dlProblem(const fs::path& module, const char* what) {
    // dlerror clears the error it reports, so it is called once and its result kept; it may be
    // null, and then the message ends after the path.
    const char* reason = ::dlerror();
    return "cannot " + std::string(what) + " " + module.string() +
           (reason ? ": " + std::string(reason) : "");
}

// The module's window behind its exports; closed with the presenter.
class WindowPresenter final : public Presenter {
public:
    WindowPresenter() = default;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;
    ~WindowPresenter() override {
        // The window is still null when opening failed, and then close may be null as well.
        if (window) close(window);
    }

    // The module draws from the model's own pixels, now and on every expose:
    // the display that owns this presenter owns the model too, and outlives it.
    void present(const ScreenModel& screen) override {
        constexpr int cellWidth = screenWidth / screenColumns;
        constexpr int cellHeight = screenHeight / screenRows;
        // The module gets a bare pointer without a length, so a picture of any other size would be
        // read past its end.
        if (screen.pixels.size() != static_cast<std::size_t>(screenWidth) * screenHeight) return;
        // Cells count from 1 and pixels from 0, hence the - 1. With cells 480 / 30 = 16 pixels
        // high, a block from row 3 starts at y = 32.
        for (const CellBlock& block : changedBlocks(screen.dirty))
            update(window, screen.pixels.data(), (block.firstColumn - 1) * cellWidth,
                   (block.firstRow - 1) * cellHeight, block.columnCount * cellWidth,
                   block.rowCount * cellHeight);
        // Shown even when no cell changed, because a moved caret appears only with the next show.
        show(window);
    }

    KeyRead readKey(KeyWait wait) override {
        const int timeout_ms = wait == KeyWait::forKey ? -1 : 0;
        std::uint8_t character = 0;
        std::uint8_t scan = 0;
        switch (static_cast<WindowRead>(readWindowKey(window, timeout_ms, &character, &scan))) {
            case WindowRead::none:
                return {KeyReadStatus::none, {}};
            case WindowRead::key:
                return {KeyReadStatus::key, Key{character, static_cast<Scan>(scan)}};
            case WindowRead::closed:
                // While closeAsKey is set, closing the window reaches the program as Alt+Q, so the
                // run goes on and can answer it. Otherwise the exception ends the run with status
                // 0; it is thrown on the program's side and never crosses the module's C
                // interface.
                if (closeAsKey) return {KeyReadStatus::key, Key::altQ};
                throw RunEnded{0};
            case WindowRead::ended:
                break;
        }
        // A value outside WindowRead also falls through to here and ends the input.
        return {KeyReadStatus::ended, {}};
    }

    // The caret is the window's own, drawn over the picture at the next
    // present.
    bool showTypingCursor(std::optional<CellPosition> at) override {
        // Row 0 takes the caret away, so an empty position becomes 0, 0.
        caret(window, at ? at->row : 0, at ? at->column : 0);
        return true;
    }

    void closeAsAltQ(bool hold) override { closeAsKey = hold; }

    // The screen is the program's: messages go to standard error.
    void notify(std::string_view message) override {
        // The view need not end in NUL, so its length is passed along.
        std::fprintf(stderr, "antifleet: %.*s\n", static_cast<int>(message.size()), message.data());
    }

    AntifleetWindow* window = nullptr;
    bool closeAsKey = false;
    // The pointer types come from the declarations in window_module.h, so a changed signature
    // there changes these too.
    decltype(&antifleet_window_update) update = nullptr;
    decltype(&antifleet_window_show) show = nullptr;
    decltype(&antifleet_window_caret) caret = nullptr;
    decltype(&antifleet_window_read_key) readWindowKey = nullptr;
    decltype(&antifleet_window_close) close = nullptr;
};

// Null when the module lacks the name. dlsym knows no types, so the caller must pair each name
// with its own function's type.
template <typename Function>
Function exported(void* handle, const char* name) {
    return reinterpret_cast<Function>(::dlsym(handle, name));
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// SDL talks to D-Bus, whose library keeps its allocations for the life of
// the process unless the program calls dbus_shutdown; SDL 2.26 leaves that
// to the program, and it would tear down D-Bus for anything else using it.
// Without this a sanitized program that opened a window fails at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// Stops the leak checker from listing the matched suppressions at exit.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

PresenterOpening openWindow(const std::vector<fs::path>& candidates) {
    PresenterOpening opening;
    if (!environmentHas("DISPLAY") && !environmentHas("WAYLAND_DISPLAY")) {
        opening.problem =
            "no graphical session for a window: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return opening;
    }
    fs::path module;
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            module = candidate;
            break;
        }
    }
    if (module.empty()) {
        opening.problem = "the window module is missing; looked for";
        for (const fs::path& candidate : candidates) opening.problem += " " + candidate.string();
        return opening;
    }
    // Never unloaded: SDL may leave handlers behind that outlive the window.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        opening.problem = dlProblem(module, "load");
        return opening;
    }
    const auto moduleInterface =
        exported<decltype(&antifleet_window_interface)>(handle, "antifleet_window_interface");
    const auto moduleOpen =
        exported<decltype(&antifleet_window_open)>(handle, "antifleet_window_open");
    auto w = std::make_unique<WindowPresenter>();
    w->update = exported<decltype(w->update)>(handle, "antifleet_window_update");
    w->show = exported<decltype(w->show)>(handle, "antifleet_window_show");
    w->caret = exported<decltype(w->caret)>(handle, "antifleet_window_caret");
    w->readWindowKey = exported<decltype(w->readWindowKey)>(handle, "antifleet_window_read_key");
    w->close = exported<decltype(w->close)>(handle, "antifleet_window_close");
    if (!moduleInterface || !moduleOpen || !w->update || !w->show || !w->caret ||
        !w->readWindowKey || !w->close) {
        opening.problem = dlProblem(module, "use");
    } else if (moduleInterface() != windowModuleInterface) {
        opening.problem = module.string() + " belongs to another build of the program";
    } else {
        std::vector<AntifleetWindowIcon> icons;
        for (const PreparedIcon& icon : preparedIcons())
            icons.push_back({icon.size, icon.pixels.data()});
        char problem[512] = "";
        w->window =
            moduleOpen(icons.data(), static_cast<int>(icons.size()), problem, sizeof problem);
        problem[sizeof problem - 1] = '\0';
        if (w->window)
            opening.presenter = std::move(w);
        else
            opening.problem = problem;
    }
    ::dlclose(handle);
    return opening;
}

}  // namespace af
