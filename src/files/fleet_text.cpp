#include "files/fleet_text.h"

#include <array>

#include "base/number_forms.h"

namespace af {
namespace {

constexpr char ctrlZ = '\x1a';
constexpr std::size_t headSkip = 9;    // "Your tech"
constexpr std::size_t fleetSkip = 13;  // CR LF "Enemy fleet" CR LF

bool lineEnd(char c) {
    return c == '\r' || c == '\n';
}

float fieldValue(std::string_view field) {
    return parseSingle(field);
}

// Each blank starts the next field and is its first character, so "5 6"
// gives "5" and " 6"; a leading blank leaves field 1 empty.
TechLevels techsFrom(std::string_view text) {
    std::array<std::string, 4> fields;
    std::size_t field = 0;
    for (const char c : text) {
        if (c == ' ') ++field;
        if (field >= fields.size()) break;
        fields[field] += c;
    }
    TechLevels own;
    for (int order = 1; order <= 4; ++order)
        techLevel(own, order) = fieldValue(fields[static_cast<std::size_t>(order - 1)]);
    return own;
}

// Each blank ends a field and is dropped: field 0 is the name, 1 to 10 the
// columns; two blanks in a row make an empty field, which reads as 0.
EnemyShip shipFrom(std::string_view record) {
    std::array<std::string, enemyColumns + 1> fields;
    std::size_t field = 0;
    for (const char c : record) {
        if (c == ' ') {
            if (++field >= fields.size()) break;
        } else {
            fields[field] += c;
        }
    }
    EnemyShip ship;
    ship.name = fields[0];
    for (int c = 1; c <= enemyColumns; ++c)
        column(ship, c) = fieldValue(fields[static_cast<std::size_t>(c)]);
    return ship;
}

std::string valueText(float value) {
    std::string text = numberToText(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// A blank would split the name, "*" would end the record and Ctrl-Z the
// file; CR and LF are dropped by the reader.
std::string nameText(const std::string& name) {
    std::string text = name;
    for (char& c : text)
        if (c == ' ' || c == '*' || c == ctrlZ || lineEnd(c)) c = '_';
    return text;
}

bool holdsAnything(const EnemyShip& ship) {
    if (!ship.name.empty()) return true;
    for (int c = 1; c <= enemyColumns; ++c)
        if (isEntered(column(ship, c))) return true;
    return false;
}

}  // namespace

std::optional<FleetFileContent> parseFleetFile(std::string_view bytes) {
    // Ctrl-Z is where a DOS text file ends, wherever it stands.
    const std::string_view file = bytes.substr(0, bytes.find(ctrlZ));
    if (file.size() < headSkip) return std::nullopt;
    const std::size_t star = file.find('*', headSkip);
    if (star == std::string_view::npos) return std::nullopt;
    if (file.size() - (star + 1) < fleetSkip) return std::nullopt;

    FleetFileContent content;
    std::string techText;
    for (const char c : file.substr(headSkip, star - headSkip))
        if (!lineEnd(c)) techText += c;
    content.own = techsFrom(techText);

    std::string record;
    auto close = [&content, &record] {
        ++content.records;
        if (content.ships.size() < static_cast<std::size_t>(fleetRows))
            content.ships.push_back(shipFrom(record));
        record.clear();
    };
    for (const char c : file.substr(star + 1 + fleetSkip)) {
        if (c == '*')
            close();
        else if (!lineEnd(c))
            record += c;
    }
    if (!record.empty()) close();
    return content;
}

std::string fleetFileText(const TechLevels& own, const EnemyFleet& fleet) {
    std::string text = "Your tech\r\n";
    for (int order = 1; order <= 4; ++order) {
        if (order > 1) text += ' ';
        text += valueText(techLevel(own, order));
    }
    text += "*\r\nEnemy fleet\r\n";
    for (const EnemyShip& ship : fleet.rows) {
        if (!holdsAnything(ship)) continue;
        text += nameText(ship.name);
        for (int c = 1; c <= enemyColumns; ++c) {
            text += ' ';
            text += valueText(column(ship, c));
        }
        text += "*\r\n";
    }
    return text;
}

}  // namespace af
