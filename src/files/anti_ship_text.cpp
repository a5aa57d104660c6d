/*
 * Names the designed anti-ships after their enemies and builds the text of the result file.
 * nameAntiShips has to run before antiShipFileText, which writes whatever name a row holds at that
 * moment. Rows without a design are passed over by both.
 */
#include "files/anti_ship_text.h"

#include <string_view>

#include "base/number_forms.h"
#include "design/formulas.h"

namespace af {
namespace {

constexpr std::string_view pattern = "####.##";

// A name of blanks only comes back empty, so its anti-ship is called just "ANTI_".
std::string withoutLeadingBlanks(const std::string& name) {
    const std::size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first);
}

void addLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

// A name typed with Ctrl+J holds a line feed, which would break the record
// in two; as in the fleet file, a line end in a name is written as "_".
std::string nameLine(const std::string& name) {
    // Works on a copy: the name in memory keeps its line end, and only the file shows "_".
    std::string line = name;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = '_';
    return line;
}

void addRecord(std::string& text, const AntiShip& ship, const TechLevels& own) {
    // Mass comes first because the speed depends on it; none of the three derived values is stored
    // in the ship.
    const float mass = antiShipMass(ship);
    const double speed = shipSpeed(ship.Drive, own.D, mass);
    const double defence = antiShipDefence(ship, own.S);
    addLine(text, nameLine(ship.name));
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
    // The empty line is the thirteenth of the record and parts it from the next one.
    addLine(text, "");
}

}  // namespace

void nameAntiShips(AntiFleet& antiFleet, const EnemyFleet& enemies) {
    for (int n = 1; n <= fleetRows; ++n) {
        AntiShip& ship = antiFleet.row(n);
        // Row n of one fleet answers row n of the other. The name is rebuilt from the enemy's each
        // time, so a repeated call does not pile up prefixes: "  Rex" gives "ANTI_Rex" again.
        if (rowDesigned(ship)) ship.name = "ANTI_" + withoutLeadingBlanks(enemies.row(n).name);
    }
}

std::string antiShipFileText(const AntiFleet& antiFleet, const TechLevels& own) {
    std::string text;
    for (const AntiShip& ship : antiFleet.rows)
        if (rowDesigned(ship)) addRecord(text, ship, own);
    return text;
}

}  // namespace af
