// antifleet: sizes one counter-ship for each enemy ship design.
//
// Two programs are built from this file. antifleet (ANTIFLEET_SCREEN_PROGRAM
// 0) is linked for quick command-line runs and shows the terminal view
// where it is the only display a run can have; it hands every other run of
// the graphics screen over to antifleet-screen (1), which opens the graphics
// screen's displays itself. Both have their screenshots encoded by
// antifleet-png (png_main.cpp).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/launch/display_choice.h"
#include "platform/launch/display_decision.h"
#include "platform/launch/graphics_opening.h"
#include "platform/launch/handover.h"
#include "platform/launch/png_filter.h"
#include "platform/launch/standard_files.h"
#include "platform/launch/terminal_opening.h"
#include "shell/command_line.h"
#include "shell/start_up.h"
#include "shell/usage.h"

#ifndef ANTIFLEET_SCREEN_PROGRAM
#error "ANTIFLEET_SCREEN_PROGRAM must say which of the two programs this is"
#endif

namespace {

// --help's and --version's text is all they do: a write that fails (a full
// disk, /dev/full) is told, and the status says so.
int writeAnswer(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "antifleet: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    af::openClosedStandardFiles();
#if ANTIFLEET_SCREEN_PROGRAM
    if (const auto refusal = af::handOverRefusal()) {
        std::fprintf(stderr, "antifleet: %s\n", refusal->c_str());
        return 2;
    }
#endif
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return writeAnswer(af::usageText());
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return writeAnswer(std::string("antifleet ") + ANTIFLEET_VERSION + "\n");
    // A reader that goes away must not kill the run before the terminal is
    // put back; writes then fail and are ignored.
    std::signal(SIGPIPE, SIG_IGN);

    const af::CommandLine words = af::readCommandLine(argc, argv);
    // A word that is no name stops the run on the command line's text screen,
    // even when nothing of it was left.
    const bool interactive = words.commandLine.empty() && !words.badName;
    const af::DisplaySituation situation = af::readDisplaySituation(interactive);
    const af::DisplayPlan plan = af::planDisplay(situation);
    af::DisplayChoice choice;
    if (!plan.problem.empty()) {
        choice.problem = plan.problem;
    } else if (!af::needsScreenProgram(plan)) {
        choice = af::openTextConsole(situation);
    } else {
#if ANTIFLEET_SCREEN_PROGRAM
        choice = af::chooseGraphicsDisplay(plan, situation);
#else
        // The terminal view alone needs nothing antifleet lacks; it starts
        // quicker here.
        // For any other display antifleet-screen takes this process's place
        // here, before anything is read, written or shown; the call returns
        // only when it cannot.
        if (af::terminalViewAlone(plan)) {
            choice.display = af::openTerminalViewDisplay(choice.problem, af::encodePngByFilter);
            choice.shown = choice.display != nullptr;
            choice.messagesStay =
                af::messagesStayOn(af::DisplayKind::terminalView, situation.inputTerminal);
        } else {
            choice.problem = af::handOverToScreenProgram(argv);
        }
#endif
    }
    if (!choice.display) {
        std::fprintf(stderr, "antifleet: %s\n", choice.problem.c_str());
        return 2;
    }
    af::Program program;
    std::string fatalMessage;
    int status = af::runProgram(program, *choice.display, words, af::fleetEditorStage(choice.shown),
                                &fatalMessage);
    const std::vector<std::string> failedScreenshots = choice.display->failedScreenshots();
    choice.display.reset();
    // Nobody saw the screen of a headless run, nor that of a command-line run
    // whose output goes to a file or a pipe, and the terminal view's last
    // screen went at once where no key was typed: its failure goes to stderr.
    if (status != 0 && (!choice.shown || !choice.messagesStay) && !fatalMessage.empty())
        std::fprintf(stderr, "antifleet: %s\n", fatalMessage.c_str());
    // A failed save, or an F12 that wrote no screenshot, was only a message
    // on the screen, and the run went on: where nobody saw it, it is told as
    // a failed result is.
    if (!choice.shown) {
        std::vector<std::string> failures = program.failedSaves;
        failures.insert(failures.end(), failedScreenshots.begin(), failedScreenshots.end());
        for (const std::string& failure : failures)
            std::fprintf(stderr, "antifleet: %s\n", failure.c_str());
        if (!failures.empty() && status == 0) status = 1;
    }
    return status;
}
