// A window's start and its keys as the X server sees them: an X client that
// starts each program in turn, round after round, the first of them
// changing every round, and watches the windows it creates with XDamage
// (a report for every rectangle drawn into them).
//   start: from just before the fork to the last damage of the start, once
//     no damage has come for QUIET ms (the quiet period is not counted);
//   puts: the damage reports of the start (one for each rectangle put), and
//     the area they cover in windows (1.00: the window put once);
//   key: a key pressed and let go through XTest, to the last damage it
//     caused, for KEYS keys of each run (the program gets "5" and Backspace
//     in turn, so that every key changes a cell);
//   peak: the peak resident set size of the run (wait4), which ends with a
//     window manager's close (WM_DELETE_WINDOW), and Return after a second
//     while the program still runs (after a close it shows a last screen
//     and waits).
// Prints each run, then one line per program: medians and ranges.
//   window_start [--rounds N] [--quiet MS] [--keys N] [--trace] NAME 'COMMAND ARGS' ...
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Program {
    std::string name;
    std::vector<std::string> arguments;
};

struct Run {
    double startMs = 0;
    int puts = 0;
    double windowsPut = 0;  // the area put, in windows
    std::vector<double> keyMs;
    long peakKb = 0;
};

struct Watch {
    Display* display = nullptr;
    int damageEvent = 0;
    Window window = 0;   // the run's first top-level window
    bool trace = false;  // each damage report on standard error
    std::vector<Damage> damages;
};

struct Damaged {
    int reports = 0;
    double area = 0;  // in windows
    double lastMs = 0;
};

// Takes the X events until none has come for quietMs (or until timeoutMs
// with no damage at all), watching each new top-level window.
Damaged takeEvents(Watch& watch, double quietMs, double timeoutMs) {
    Damaged damaged;
    const double start = nowMs();
    for (;;) {
        while (XPending(watch.display)) {
            XEvent event;
            XNextEvent(watch.display, &event);
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                watch.damages.push_back(XDamageCreate(watch.display, event.xcreatewindow.window,
                                                      XDamageReportRawRectangles));
                if (!watch.window) watch.window = event.xcreatewindow.window;
            } else if (event.type == watch.damageEvent + XDamageNotify) {
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                ++damaged.reports;
                damaged.area += static_cast<double>(notify.area.width) * notify.area.height /
                                (static_cast<double>(notify.geometry.width) *
                                 std::max<int>(notify.geometry.height, 1));
                damaged.lastMs = nowMs();
                if (watch.trace)
                    std::fprintf(stderr, "  damage %.3f ms: %dx%d+%d+%d of %dx%d\n",
                                 damaged.lastMs - start, notify.area.width, notify.area.height,
                                 notify.area.x, notify.area.y, notify.geometry.width,
                                 notify.geometry.height);
            }
        }
        const double now = nowMs();
        const double until = damaged.reports ? damaged.lastMs + quietMs : start + timeoutMs;
        if (now >= until) return damaged;
        pollfd connection{ConnectionNumber(watch.display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(until - now) + 1);
    }
}

int x11Error(Display*, XErrorEvent*) {
    return 0;  // a window gone before its damage object: nothing to watch
}

void pressKey(Display* display, KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

void closeWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool runOnce(Watch& watch, const Program& program, double quietMs, int keys, Run& run) {
    std::vector<char*> argv;
    for (const std::string& argument : program.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    watch.window = 0;
    watch.damages.clear();
    XSync(watch.display, False);
    const double forked = nowMs();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(ConnectionNumber(watch.display));
        execvp(argv[0], argv.data());
        _exit(127);
    }
    const Damaged start = takeEvents(watch, quietMs, 10000);
    bool ok = start.reports > 0 && watch.window;
    if (!ok) std::fprintf(stderr, "window_start: %s put nothing in 10 s\n", program.name.c_str());
    run.startMs = start.lastMs - forked;
    run.puts = start.reports;
    run.windowsPut = start.area;
    if (ok) {
        XSetInputFocus(watch.display, watch.window, RevertToParent, CurrentTime);
        XSync(watch.display, False);
        for (int i = 0; i < keys; ++i) {
            const double pressed = nowMs();
            pressKey(watch.display, i % 2 ? XK_BackSpace : XK_5);
            const Damaged key = takeEvents(watch, quietMs, 2000);
            if (!key.reports) {
                std::fprintf(stderr, "window_start: %s showed nothing for a key\n",
                             program.name.c_str());
                ok = false;
                break;
            }
            run.keyMs.push_back(key.lastMs - pressed);
        }
        closeWindow(watch.display, watch.window);
    }
    int status = 0;
    rusage usage{};
    for (int tries = 0;; ++tries) {
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child) break;
        if (tries == 120 || !ok) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            if (ok) std::fprintf(stderr, "window_start: %s did not end\n", program.name.c_str());
            ok = false;
            break;
        }
        takeEvents(watch, 50, 50);
        // A program that ends on the close has a second to do so before
        // a key comes.
        if (tries >= 20 && tries % 4 == 0) pressKey(watch.display, XK_Return);
    }
    run.peakKb = usage.ru_maxrss;
    if (ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        std::fprintf(stderr, "window_start: %s ended with status %d\n", program.name.c_str(),
                     status);
        ok = false;
    }
    takeEvents(watch, 20, 20);
    return ok;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string summary(const std::vector<double>& values) {
    char text[96];
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", median(values), *low, *high);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    double quietMs = 300;
    int keys = 0;
    bool trace = false;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (argument == "--quiet" && i + 1 < argc) {
            quietMs = std::atof(argv[++i]);
        } else if (argument == "--trace") {
            trace = true;
        } else if (argument == "--keys" && i + 1 < argc) {
            keys = std::atoi(argv[++i]);
        } else if (i + 1 < argc) {
            Program program{argument, {}};
            std::istringstream words(argv[++i]);
            for (std::string word; words >> word;) program.arguments.push_back(word);
            if (program.arguments.empty()) break;
            programs.push_back(program);
        } else {
            programs.clear();
            break;
        }
    }
    if (programs.empty() || rounds < 1) {
        std::fprintf(stderr,
                     "usage: window_start [--rounds N] [--quiet MS] [--keys N] NAME 'COMMAND "
                     "ARGS' ...\n");
        return 2;
    }
    Watch watch;
    watch.trace = trace;
    watch.display = XOpenDisplay(nullptr);
    if (!watch.display) {
        std::fprintf(stderr, "window_start: cannot open the X display\n");
        return 1;
    }
    int damageError = 0;
    int major = 0;
    int minor = 0;
    int testEvent = 0;
    int testError = 0;
    if (!XDamageQueryExtension(watch.display, &watch.damageEvent, &damageError)) {
        std::fprintf(stderr, "window_start: the X server has no DAMAGE extension\n");
        return 1;
    }
    if (!XTestQueryExtension(watch.display, &testEvent, &testError, &major, &minor)) {
        std::fprintf(stderr, "window_start: the X server has no XTEST extension\n");
        return 1;
    }
    XDamageQueryVersion(watch.display, &major, &minor);
    XSetErrorHandler(x11Error);
    XSelectInput(watch.display, DefaultRootWindow(watch.display), SubstructureNotifyMask);

    std::vector<std::vector<Run>> runs(programs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(round)) % programs.size();
            Run run;
            if (!runOnce(watch, programs[which], quietMs, keys, run)) return 1;
            std::printf(
                "run %d %s: start_ms=%.2f puts=%d windows_put=%.2f key_ms=%.2f "
                "peak_kb=%ld\n",
                round, programs[which].name.c_str(), run.startMs, run.puts, run.windowsPut,
                median(run.keyMs), run.peakKb);
            runs[which].push_back(run);
        }
    }
    for (std::size_t k = 0; k < programs.size(); ++k) {
        std::vector<double> start, puts, area, key, peak;
        for (const Run& run : runs[k]) {
            start.push_back(run.startMs);
            puts.push_back(run.puts);
            area.push_back(run.windowsPut);
            key.insert(key.end(), run.keyMs.begin(), run.keyMs.end());
            peak.push_back(static_cast<double>(run.peakKb));
        }
        if (key.empty()) key.push_back(0);
        std::printf("%s: start_ms=%s puts=%s windows_put=%s key_ms=%s peak_kb=%s\n",
                    programs[k].name.c_str(), summary(start).c_str(), summary(puts).c_str(),
                    summary(area).c_str(), summary(key).c_str(), summary(peak).c_str());
    }
    XCloseDisplay(watch.display);
    return 0;
}
