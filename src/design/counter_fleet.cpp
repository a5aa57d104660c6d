/*
 * Lays out the designed ships as a text table in one pass over the rows, which also sums the mass
 * for the closing line.
 */
#include "design/counter_fleet.h"

#include <cstdio>

#include "design/formulas.h"
#include "design/verdict_lines.h"

namespace af {
namespace {

std::string padded(const std::string& text, int width, bool right) {
    // Text too wide is returned whole and shifts the columns after it; returning here also keeps
    // the unsigned subtraction below from wrapping.
    if (static_cast<int>(text.size()) >= width) return text;
    const std::string blanks(static_cast<std::size_t>(width) - text.size(), ' ');
    return right ? blanks + text : text + blanks;
}

}  // namespace

std::vector<std::string> counterFleetLines(const AntiFleet& antiFleet, const EnemyFleet& enemies,
                                           const TechLevels& own) {
    std::vector<std::string> lines{"The counter-fleet:"};
    double total = 0.0;
    bool any = false;
    for (int n = 1; n <= fleetRows; ++n) {
        const AntiShip& ship = antiFleet.row(n);
        // Skipped rows keep their numbers, so the first column may have gaps.
        if (!rowDesigned(ship)) continue;
        // The heading waits for a designed row, so an empty fleet shows no bare table.
        if (!any) {
            lines.push_back(" #  Enemy        Count        Mass      Speed  Verdict");
            any = true;
        }
        const EnemyShip& enemy = enemies.row(n);
        const float mass = antiShipMass(ship);
        const double speed = shipSpeed(ship.Drive, own.D, mass);
        // One ship is counted per enemy in the same row: 3 enemies against a mass of 100 add 300.
        total += double{enemy.count} * mass;
        lines.push_back(padded(std::to_string(n), 2, true) + "  " +
                        padded(enemy.name.substr(0, 8), 8, false) + "  " +
                        padded(shortNumber(enemy.count), 9, true) + "  " +
                        padded(shortNumber(mass), 10, true) + "  " +
                        padded(shortNumber(speed, true), 9, true) + "  " + ship.verdict);
    }
    if (!any) {
        lines.push_back("none designed");
        return lines;
    }
    lines.push_back("Total mass (count x mass): " + shortNumber(total));
    return lines;
}

}  // namespace af
