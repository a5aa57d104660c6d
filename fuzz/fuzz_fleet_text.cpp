// The fleet file reader: fed in pieces it reads as fed whole; it reads as a
// plain reading of the whole text does (record by record, field by field);
// what it read, written and read again, is the same fleet to the 7 digits
// of the file's numbers; and a fleet once through the file goes through it
// again unchanged, bit for bit.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/model.h"
#include "base/number_forms.h"
#include "files/fleet_text.h"
#include "fuzz_support.h"

namespace {

using namespace af;

// The format read in the plainest way: the whole text, then each record's
// fields as strings.
std::optional<FleetFileContent> plainReading(std::string_view bytes) {
    const std::string_view file = bytes.substr(0, bytes.find('\x1a'));
    if (file.size() < 9) return std::nullopt;
    const std::size_t star = file.find('*', 9);
    if (star == std::string_view::npos || file.size() - (star + 1) < 13) return std::nullopt;
    const auto kept = [](std::string_view text) {
        std::string out;
        for (const char c : text)
            if (c != '\r' && c != '\n') out += c;
        return out;
    };

    FleetFileContent content;
    std::string fields[4];
    std::size_t f = 0;
    for (const char c : kept(file.substr(9, star - 9))) {
        if (c == ' ') ++f;
        if (f >= 4) break;
        fields[f] += c;
    }
    for (int order = 1; order <= 4; ++order)
        techLevel(content.own, order) = parseSingle(fields[order - 1]);

    std::vector<std::string> records;
    std::string record;
    bool any = false;
    for (const char c : file.substr(star + 14)) {
        if (c == '*') {
            records.push_back(record);
            record.clear();
            any = false;
        } else if (c != '\r' && c != '\n') {
            record += c;
            any = true;
        }
    }
    if (any) records.push_back(record);
    content.beyondFleet = records.size() > static_cast<std::size_t>(fleetRows);
    if (content.beyondFleet) records.resize(fleetRows);
    for (const std::string& text : records) {
        std::string shipFields[enemyColumns + 1];
        std::size_t field = 0;
        for (const char c : text) {
            if (c != ' ') {
                shipFields[field] += c;
            } else if (++field > static_cast<std::size_t>(enemyColumns)) {
                break;
            }
        }
        EnemyShip ship;
        ship.name = shipFields[0].substr(0, nameLimit);
        for (int c = 1; c <= enemyColumns; ++c) column(ship, c) = parseSingle(shipFields[c]);
        content.ships.push_back(ship);
    }
    return content;
}

bool sameFleet(const FleetFileContent& a, const FleetFileContent& b) {
    if (a.beyondFleet != b.beyondFleet || a.ships.size() != b.ships.size()) return false;
    for (int order = 1; order <= 4; ++order)
        if (!fuzz::sameBits(techLevel(a.own, order), techLevel(b.own, order))) return false;
    for (std::size_t i = 0; i < a.ships.size(); ++i) {
        if (a.ships[i].name != b.ships[i].name) return false;
        for (int c = 1; c <= enemyColumns; ++c)
            if (!fuzz::sameBits(column(a.ships[i], c), column(b.ships[i], c))) return false;
    }
    return true;
}

// A value goes to the file with numberToText's 7 significant digits and
// comes back as the single nearest to them. (Not always as numberToText
// showed it: just above a power of ten, 1.00000006E+28 is written "1E+28",
// which reads as 9.99999944E+27.) An infinity, which only a file can hold
// and the editor never writes, is not a value the writer is given.
bool closeEnough(float read, float written) {
    if (!std::isfinite(written)) return true;
    const double magnitude = std::fabs(static_cast<double>(written));
    return std::fabs(static_cast<double>(read) - written) <= 5.6e-7 * magnitude + 1.5e-45;
}

// The rows the writer writes: a row with no name and nothing entered is
// not there.
std::vector<EnemyShip> shipsHoldingAnything(const std::vector<EnemyShip>& ships) {
    std::vector<EnemyShip> kept;
    for (const EnemyShip& ship : ships) {
        bool holds = !ship.name.empty();
        for (int c = 1; c <= enemyColumns; ++c) holds = holds || isEntered(column(ship, c));
        if (holds) kept.push_back(ship);
    }
    return kept;
}

EnemyFleet fleetOf(const std::vector<EnemyShip>& ships) {
    EnemyFleet fleet;
    for (std::size_t i = 0; i < ships.size(); ++i) fleet.rows[i] = ships[i];
    return fleet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);
    const std::optional<FleetFileContent> whole = parseFleetFile(bytes);

    FleetTextReader reader;
    for (const std::string_view piece : fuzz::pieces(bytes, static_cast<std::uint32_t>(size)))
        if (!feedFleetText(reader, piece)) break;
    const std::optional<FleetFileContent> fed = finishFleetText(reader);
    fuzz::check(whole.has_value() == fed.has_value() && (!whole || sameFleet(*whole, *fed)),
                "the file fed in pieces reads as fed whole");

    const std::optional<FleetFileContent> plain = plainReading(bytes);
    fuzz::check(whole.has_value() == plain.has_value() && (!whole || sameFleet(*whole, *plain)),
                "the reader reads as the plain reading of the whole text");
    if (!whole) return 0;

    // Read, written and read again: the same fleet to 7 digits.
    const std::string written = fleetFileText(whole->own, fleetOf(whole->ships));
    const std::optional<FleetFileContent> again = parseFleetFile(written);
    fuzz::check(again.has_value(), "a written fleet file reads back");
    for (int order = 1; order <= 4; ++order)
        fuzz::check(closeEnough(techLevel(again->own, order), techLevel(whole->own, order)),
                    "own techs survive the file");
    const std::vector<EnemyShip> kept = shipsHoldingAnything(whole->ships);
    fuzz::check(again->ships.size() == kept.size() && !again->beyondFleet,
                "every ship that holds anything is written, no more");
    for (std::size_t i = 0; i < kept.size(); ++i) {
        fuzz::check(again->ships[i].name == kept[i].name, "names survive the file");
        for (int c = 1; c <= enemyColumns; ++c)
            fuzz::check(closeEnough(column(again->ships[i], c), column(kept[i], c)),
                        "values survive the file");
    }

    // A fleet that has been through the file once goes through it unchanged.
    FleetFileContent settled{again->own, shipsHoldingAnything(again->ships), false};
    const std::string rewritten = fleetFileText(settled.own, fleetOf(settled.ships));
    const std::optional<FleetFileContent> last = parseFleetFile(rewritten);
    fuzz::check(last && sameFleet(*last, settled), "a written fleet reads back as written");
    fuzz::check(fleetFileText(last->own, fleetOf(last->ships)) == rewritten,
                "a written fleet is written again as it was");
    return 0;
}
