#include "design/dialogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_forms.h"
#include "base/typed_input.h"
#include "design/feasibility.h"
#include "design/formulas.h"
#include "design/search.h"
#include "design/verdict_lines.h"

namespace af {
namespace {

constexpr float leaveShip = -1.0f;
// A Spare design accepted with more free mass than this is not called OK.
constexpr float okFreeMass = 3.0f;

// Row 7 and the answer row of "Do you want" are blanked with 30 blanks, as
// far as the old screen's texts there reach.
std::string eraser() {
    return std::string(30, ' ');
}

// "Ship #n" and the enemy's name beside it, so that the player knows which
// enemy the answers are for.
void showShipNumber(Display& display, int n, const EnemyShip& enemy) {
    display.moveCursor(1, 30);
    display.writeText("Ship #" + numberToBareText(static_cast<float>(n)));
    display.writeLine(enemy.name.empty() ? std::string() : " - " + enemy.name);
}

// Rows 1 to 5 blanked before a ship's prompts: answers of the ship before
// would look like defaults. A whole row of blanks ends at column 1 of the
// next, as on the PC.
void blankPromptRows(Display& display) {
    for (int row = 1; row <= 5; ++row) {
        display.moveCursor(row, 1);
        display.writeText(std::string(80, ' '));
    }
}

// The start of every verdict screen: the screen cleared, row 7 blanked and
// the design's mass there, when it has one; below it what was built.
void showMass(Display& display, std::optional<float> mass,
              const std::vector<std::string>& details = {}) {
    display.clearScreen();
    display.moveCursor(7, 1);
    display.writeLine(eraser());
    if (!mass) return;
    display.moveCursor(7, 1);
    display.writeLine("Ship mass=" + formatNumber(*mass));
    int row = verdictLinesTop;
    for (const std::string& line : details) {
        if (row > verdictLinesBottom) break;
        display.moveCursor(row++, 1);
        // A line of a full row would push the cursor onto the next one.
        display.writeLine(line.substr(0, 79));
    }
}

void showOk(Display& display, float mass, const std::vector<std::string>& details) {
    showMass(display, mass, details);
    display.moveCursor(19, 35);
    display.writeLine("OK!");
}

// Stands where a verdict would, for input the formulas have no result for.
void showReason(Display& display, const std::string& reason) {
    display.moveCursor(19, 1);
    display.writeLine(reason);
}

// The four prompts; nullopt when one of them is answered with -1.
std::optional<DesignRequest> readRequest(Display& display) {
    DesignRequest request;
    request.Speed = readInput(display, "Speed=", false, InputKind::doubleNumber).number;
    if (request.Speed == double{leaveShip}) return std::nullopt;
    struct Entry {
        std::string_view prompt;
        float& value;
    };
    for (const Entry& entry : {Entry{"Ver_def=", request.Ver_def}, Entry{"Ver_at=", request.Ver_at},
                               Entry{"M=", request.M}}) {
        // A single kind delivers a value already rounded to float.
        entry.value = static_cast<float>(
            readInput(display, entry.prompt, false, InputKind::singleNumber).number);
        if (entry.value == leaveShip) return std::nullopt;
    }
    return request;
}

void store(AntiShip& ship, const DesignRequest& request, const DesignResult& result) {
    ship.Ver_def = request.Ver_def;
    ship.Ver_at = request.Ver_at;
    ship.Drive = result.Drive;
    ship.Ammo = 1.0f;
    ship.Weapon = single(result.Weapon);
    ship.Shield = single(result.Shield);
    ship.Cargo = 0.0f;
    ship.Attack = single(result.Attack);
    ship.verdict = verdictName(result.verdict);
}

// Asks for ship n until its design is accepted or the ship is left.
void askShip(Program& program, Display& display, int n) {
    const EnemyShip& enemy = program.enemies.row(n);
    for (;;) {
        blankPromptRows(display);
        showShipNumber(display, n, enemy);
        display.moveCursor(1, 1);
        display.writeLine("To exit this ship enter -1");
        display.moveCursor(2, 1);
        const std::optional<DesignRequest> request = readRequest(display);
        if (!request) return;

        if (const auto problem = requestProblem(enemy, program.own, *request)) {
            display.clearScreen();
            showReason(display, *problem);
            continue;
        }
        const DesignResult result = designAntiShip(enemy, program.own, program.settings, *request);
        AntiShip design = program.antiFleet.row(n);
        store(design, *request, result);
        if (const auto problem = designProblem(design, program.own)) {
            // Like Unable, but no mass is shown: there is no number to show,
            // and the row keeps what it held.
            showMass(display, std::nullopt);
            showReason(display, *problem);
            continue;
        }
        program.antiFleet.row(n) = design;
        const std::vector<std::string> details =
            verdictLines(n, enemy, program.own, program.settings, *request, result);

        switch (result.verdict) {
            case Verdict::Unable:
                showMass(display, result.mass, details);
                display.moveCursor(19, 15);
                display.writeLine("Unable to create this ship - change mass, speed or ver");
                continue;
            case Verdict::Spare: {
                showMass(display, result.mass, details);
                display.moveCursor(19, 1);
                display.writeLine(
                    "OK!, but if you want, you can add some modules - there is free mass on the "
                    "ship");
                display.moveCursor(20, 30);
                const std::string answer =
                    readInput(display, "Do you want", true, InputKind::text).text;
                display.moveCursor(20, 30);
                display.writeLine(eraser());
                if (answer == "Y" || answer == "y") continue;
                if (result.freeMass <= okFreeMass) showOk(display, result.mass, details);
                return;
            }
            case Verdict::Fits:
                showOk(display, result.mass, details);
                return;
        }
    }
}

}  // namespace

void runDesignDialogue(Program& program, Display& display) {
    display.clearScreen();
    for (int n = 1; n <= fleetRows; ++n) {
        const EnemyShip& enemy = program.enemies.row(n);
        if (!rowComplete(enemy)) continue;
        if (const auto problem = rowProblem(enemy, program.own)) {
            // The row cannot be designed whatever is typed, so it is not
            // asked; the screen says which ship and why.
            display.clearScreen();
            showShipNumber(display, n, enemy);
            showReason(display, *problem);
            continue;
        }
        askShip(program, display, n);
    }
}

}  // namespace af
