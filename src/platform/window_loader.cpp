#include "platform/window_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace af {
namespace fs = std::filesystem;
namespace {

bool environmentHas(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Next to the binary (the build tree), then where an installed binary finds
// it: relative to itself, so that a package installed under another prefix
// still finds its own module, and at the configured install folder.
std::vector<fs::path> moduleCandidates() {
    std::vector<fs::path> folders;
    std::error_code error;
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(binary.parent_path());
        folders.push_back((binary.parent_path() / ANTIFLEET_WINDOW_MODULE_RELATIVE_DIR).lexically_normal());
    }
    folders.emplace_back(ANTIFLEET_WINDOW_MODULE_DIR);
    std::vector<fs::path> candidates;
    for (const fs::path& folder : folders) {
        const fs::path candidate = folder / windowModuleFile;
        bool seen = false;
        for (const fs::path& earlier : candidates) seen = seen || earlier == candidate;
        if (!seen) candidates.push_back(candidate);
    }
    return candidates;
}

std::string dlProblem(const fs::path& module, const char* what) {
    const char* reason = ::dlerror();
    return "cannot " + std::string(what) + " " + module.string() + (reason ? ": " + std::string(reason) : "");
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// SDL talks to D-Bus, whose library keeps its allocations for the life of
// the process unless the program calls dbus_shutdown; SDL 2.26 leaves that
// to the program, and it would tear down D-Bus for anything else using it.
// Without this a sanitized program that opened a window fails at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

WindowOpening openWindow() {
    WindowOpening opening;
    if (!environmentHas("DISPLAY") && !environmentHas("WAYLAND_DISPLAY")) {
        opening.problem = "no graphical session for a window: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return opening;
    }
    const std::vector<fs::path> candidates = moduleCandidates();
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
    // Never unloaded: the presenter's callbacks run its code, and SDL may
    // leave handlers behind that outlive the window.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        opening.problem = dlProblem(module, "load");
        return opening;
    }
    const auto moduleInterface =
        reinterpret_cast<decltype(&antifleet_window_interface)>(::dlsym(handle, "antifleet_window_interface"));
    const auto moduleOpen = reinterpret_cast<decltype(&antifleet_window_open)>(::dlsym(handle, "antifleet_window_open"));
    if (moduleInterface == nullptr || moduleOpen == nullptr) {
        opening.problem = dlProblem(module, "use");
    } else if (moduleInterface() != windowModuleInterface) {
        opening.problem = module.string() + " belongs to another build of the program";
    } else {
        moduleOpen(&opening);
    }
    ::dlclose(handle);
    return opening;
}

}  // namespace af
