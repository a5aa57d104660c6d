/*
 * Turns a display plan into an open display. chooseGraphicsDisplay hands the planned kinds in
 * order to open, which gives back a display, or null with the reason in the shared problem string.
 * The first display that opens ends the search, and the flags on what the user sees are then
 * worked out for that kind.
 */
#include "platform/launch/graphics_opening.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/launch/png_filter.h"
#include "platform/launch/program_files.h"
#include "platform/launch/terminal_opening.h"
#include "platform/screen/graphics_display.h"
#include "platform/terminal/headless_display.h"
#include "platform/terminal/terminal_encoding.h"
#include "platform/window/window_loader.h"
#include "platform/window/window_module.h"

namespace af {
namespace {

std::unique_ptr<Display> open(DisplayKind kind, std::string& problem) {
    PresenterOpening opening;
    switch (kind) {
        case DisplayKind::textConsole:
            problem = "the text console is no graphics display";
            return nullptr;
        case DisplayKind::headless:
            // Keys typed on a terminal are in its encoding; the text
            // console's choice, since nothing is written there.
            return makeHeadlessDisplay(0, ".", textConsoleEncoding(localeFacts()),
                                       encodePngByFilter);
        case DisplayKind::terminalView:
            return openTerminalViewDisplay(problem, encodePngByFilter);
        case DisplayKind::window:
            opening = openWindow(programFileCandidates(windowModuleFile));
            if (!opening.presenter) problem = "no window: " + opening.problem;
            break;
    }
    // Only the window reaches this point: the other kinds return from the switch, so a null
    // presenter here already has its reason in problem.
    if (!opening.presenter) return nullptr;
    return std::make_unique<GraphicsDisplay>(std::move(opening.presenter), ".", encodePngByFilter);
}

}  // namespace

DisplayChoice chooseGraphicsDisplay(const DisplayPlan& plan, const DisplaySituation& situation) {
    DisplayChoice choice;
    for (const DisplayKind kind : plan.tries) {
        choice.display = open(kind, choice.problem);
        if (choice.display) {
            // An earlier kind may have left its reason here: with tries {window, terminalView} and
            // no window, that text goes once the terminal view opens.
            choice.problem.clear();
            choice.shown = seenOn(kind, situation.outputTerminal);
            choice.messagesStay = messagesStayOn(kind, situation.inputTerminal);
            break;
        }
    }
    return choice;
}

}  // namespace af
