// The anti-ship file: 13 lines a designed row, in row order, each line in
// its place, and the values read back from the lines as the anti-ship holds
// them, to the precision of each line's form.
//
// The anti-ships are made from the input: rows designed or not, names of
// any bytes, values over ranges wider than a design search gives.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/model.h"
#include "base/number_forms.h"
#include "design/formulas.h"
#include "files/anti_ship_text.h"
#include "fuzz_support.h"

namespace {

using namespace af;

// Cuts the text at each CR LF pair, so "a\r\n\r\n" gives "a" and an empty line, and an empty text
// gives no lines. The views point into the text, which must outlive them.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        fuzz::check(end != std::string_view::npos, "every line ends in CR LF");
        const std::string_view line = text.substr(0, end);
        // The search stops at the first pair, so what can be left here is a lone CR or LF:
        // "a\r\r\n" leaves "a\r" and fails.
        fuzz::check(line.find_first_of("\r\n") == std::string_view::npos,
                    "no line holds a line end of its own");
        lines.push_back(line);
        text.remove_prefix(end + 2);
    }
    return lines;
}

std::string_view after(std::string_view line, std::string_view key) {
    // substr clamps its length, so a line shorter than the key compares unequal instead of
    // throwing.
    fuzz::check(line.substr(0, key.size()) == key, "each line has its key in its place");
    return line.substr(key.size());
}

// numberToText's 7 significant digits.
void checkShown(std::string_view text, float value) {
    if (!std::isfinite(value)) return;
    const double read = parseNumber(text);
    // Seven digits of 1.000000 go in steps of 1e-6, and half a step is 5e-7 of the value. For
    // larger leading digits the same share is looser than the rounding.
    fuzz::check(std::fabs(read - value) <= 5e-7 * std::fabs(value), "a number reads back");
}

// "####.##": two decimals in 7 places; "%" when wider; beyond that an
// exponent form of 6 significant digits.
void checkPattern(std::string_view text, double value) {
    if (!std::isfinite(value)) return;
    if (text.front() == '%') {
        text.remove_prefix(1);
    } else {
        fuzz::check(text.size() == 7, "a pattern value fills its 7 places");
    }
    const double read = parseNumber(text);
    // Two decimals round by at most 0.005, and the 1e-15 share covers the double's own rounding in
    // large values. Six digits of 1.00000 step by 1e-5, hence 5e-6.
    const double allowed = text.find('E') != std::string_view::npos
                               ? 5e-6 * std::fabs(value)
                               : 0.005 + 1e-15 * std::fabs(value);
    fuzz::check(std::fabs(read - value) <= allowed, "a pattern value reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    TechLevels own;
    own.D = input.ConsumeFloatingPointInRange<float>(0, 1000);
    own.S = input.ConsumeFloatingPointInRange<float>(0, 1000);
    AntiFleet antiFleet;
    EnemyFleet enemies;
    for (int n = 1; n <= fleetRows && input.remaining_bytes() > 0; ++n) {
        // A row passed over keeps its defaults, which leaves gaps between the rows filled in.
        if (!input.ConsumeBool()) continue;
        AntiShip& ship = antiFleet.row(n);
        // The pattern holds up to 9999.99, and 10000.00 already needs 8 places, so both ranges
        // reach past its width.
        const float mass = input.ConsumeBool() ? 1e9f : 1e5f;
        ship.Drive = input.ConsumeFloatingPointInRange<float>(0, mass);
        ship.Ammo = input.ConsumeFloatingPointInRange<float>(0, 100);
        ship.Weapon = input.ConsumeFloatingPointInRange<float>(0, mass);
        ship.Shield = input.ConsumeFloatingPointInRange<float>(0, mass);
        ship.Cargo = input.ConsumeBool() ? 0 : input.ConsumeFloatingPointInRange<float>(0, mass);
        ship.Attack = input.ConsumeFloatingPointInRange<float>(0, mass);
        ship.Ver_def = input.ConsumeFloatingPointInRange<float>(0, 100);
        ship.Ver_at = input.ConsumeFloatingPointInRange<float>(0, 100);
        enemies.row(n).name = input.ConsumeRandomLengthString(40);
    }
    // Must come before the text is made, since each record opens with the ship's name.
    nameAntiShips(antiFleet, enemies);
    const std::string text = antiShipFileText(antiFleet, own);
    const std::vector<std::string_view> lines = linesOf(text);

    // Index of the current record's first line. It moves only past designed rows, so a gap in the
    // fleet leaves none in the file.
    std::size_t at = 0;
    for (int n = 1; n <= fleetRows; ++n) {
        const AntiShip& ship = antiFleet.row(n);
        if (!rowDesigned(ship)) continue;
        // Stops the run before lines[at + 12] could be read past the end.
        fuzz::check(lines.size() >= at + 13, "13 lines a designed row");
        const std::string& enemy = enemies.row(n).name;
        // A name that is empty or all spaces gives npos, which substr would throw on; min turns it
        // into the size, leaving "ANTI_". "  Fox" gives "ANTI_Fox".
        std::string name =
            "ANTI_" + enemy.substr(std::min(enemy.find_first_not_of(' '), enemy.size()));
        fuzz::check(ship.name == name, "the anti-ship is named after its enemy");
        // The ship keeps its CR and LF, compared above; just the written line has '_' for them, or
        // one name would take several lines.
        for (char& c : name)
            if (c == '\r' || c == '\n') c = '_';
        fuzz::check(lines[at] == name, "the first line is the anti-ship's name");
        std::string_view verDef = after(lines[at + 1], "Ver_def=");
        std::string_view verAt = after(lines[at + 2], "Ver_at=");
        fuzz::check(verDef.back() == '%' && verAt.back() == '%', "chances end in %");
        checkShown(verDef.substr(0, verDef.size() - 1), ship.Ver_def);
        checkShown(verAt.substr(0, verAt.size() - 1), ship.Ver_at);
        checkShown(after(lines[at + 3], "Drive="), ship.Drive);
        checkShown(after(lines[at + 4], "Ammo="), ship.Ammo);
        checkPattern(after(lines[at + 5], "Weapon="), ship.Weapon);
        checkPattern(after(lines[at + 6], "Shield="), ship.Shield);
        checkShown(after(lines[at + 7], "Cargo="), ship.Cargo);
        // Mass, speed and defence are worked out from the ship and own techs, so these checks
        // compare the file with the formulas, not with stored fields.
        const float mass = antiShipMass(ship);
        checkShown(after(lines[at + 8], "Mass="), mass);
        checkPattern(after(lines[at + 9], "Speed="), shipSpeed(ship.Drive, own.D, mass));
        checkPattern(after(lines[at + 10], "Defence="), antiShipDefence(ship, own.S));
        checkPattern(after(lines[at + 11], "Attack="), ship.Attack);
        fuzz::check(lines[at + 12].empty(), "a record ends with an empty line");
        at += 13;
    }
    // With no designed row, at stays 0 and the file must be empty.
    fuzz::check(at == lines.size(), "nothing but the records");
    return 0;
}
