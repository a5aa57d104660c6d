#include "files/anti_ship_file.h"

#include <string_view>

#include "base/number_forms.h"
#include "base/run_end.h"
#include "base/typed_input.h"
#include "design/formulas.h"
#include "files/atomic_file.h"
#include "files/file_lookup.h"

namespace af {
namespace {

constexpr std::string_view pattern = "####.##";

std::string withoutLeadingBlanks(const std::string& name) {
    const std::size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first);
}

void addLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

void addRecord(std::string& text, const AntiShip& ship, const TechLevels& own) {
    const float mass = antiShipMass(ship);
    const double speed = shipSpeed(ship.Drive, own.D, mass);
    const double defence = antiShipDefence(ship, own.S);
    addLine(text, ship.name);
    addLine(text, "Ver_def=" + numberToText(ship.Ver_def) + "%");
    addLine(text, "Ver_at=" + numberToText(ship.Ver_at) + "%");
    addLine(text, "Drive=" + formatNumber(ship.Drive));
    addLine(text, "Ammo=" + formatNumber(ship.Ammo));
    addLine(text, "Weapon=" + formatUsing(pattern, ship.Weapon));
    addLine(text, "Shield=" + formatUsing(pattern, ship.Shield));
    addLine(text, "Cargo=" + formatNumber(ship.Cargo));
    addLine(text, "Mass=" + formatNumber(mass));
    addLine(text, "Speed=" + formatUsing(pattern, speed));
    addLine(text, "Defence=" + formatUsing(pattern, defence));
    addLine(text, "Attack=" + formatUsing(pattern, ship.Attack));
    addLine(text, "");
}

}  // namespace

void nameAntiShips(AntiFleet& antiFleet, const EnemyFleet& enemies) {
    for (int n = 1; n <= fleetRows; ++n) {
        AntiShip& ship = antiFleet.row(n);
        if (rowDesigned(ship)) ship.name = "ANTI_" + withoutLeadingBlanks(enemies.row(n).name);
    }
}

std::string antiShipFileText(const AntiFleet& antiFleet, const TechLevels& own) {
    std::string text;
    for (const AntiShip& ship : antiFleet.rows)
        if (rowDesigned(ship)) addRecord(text, ship, own);
    return text;
}

void writeAntiShipFile(Program& program, Display& display) {
    if (!allEntered(program.own)) return;
    nameAntiShips(program.antiFleet, program.enemies);
    const std::string text = antiShipFileText(program.antiFleet, program.own);

    if (!program.commandLine.empty()) {
        replaceFile(placeIgnoringCase(program.resultName + ".anf"), text);
        return;
    }

    // The designs exist only in memory: a name that cannot be written is
    // asked again instead of ending the run and losing them.
    bool failed = false;
    for (;;) {
        const std::string name = readInput(display, "Save file as ", false, InputKind::text).text;
        if (failed && name.empty()) break;
        try {
            replaceFile(placeIgnoringCase(name + ".anf"), text);
            break;
        } catch (const FatalError& failure) {
            display.writeLine(failure.what());
            failed = true;
        }
    }
}

}  // namespace af
