#include "files/fleet_text.h"

#include <utility>

#include "base/number_forms.h"

namespace af {
namespace {

constexpr char ctrlZ = '\x1a';
constexpr std::size_t headSkip = 9;    // "Your tech"
constexpr std::size_t fleetSkip = 13;  // CR LF "Enemy fleet" CR LF

bool lineEnd(char c) {
    return c == '\r' || c == '\n';
}

// As a prompt or the editor stores a number: the single nearest its double.
float valueOf(const NumberReading& field) {
    return toSingle(numberValue(field));
}

// Tech fields: each blank starts the next field and is its first character,
// so "5 6" gives "5" and " 6"; a leading blank leaves field 1 empty. Text
// after the fourth field is ignored.
void endTechField(FleetTextReader& reader) {
    if (reader.field < 4) techLevel(reader.content.own, reader.field + 1) = valueOf(reader.value);
    reader.value = {};
}

void techCharacter(FleetTextReader& reader, char c) {
    if (c == '*') {
        endTechField(reader);
        reader.stage = FleetTextReader::Stage::fleetHead;
        reader.skipped = 0;
        return;
    }
    if (lineEnd(c)) return;
    if (c == ' ') {
        endTechField(reader);
        if (reader.field < 4) ++reader.field;
    }
    if (reader.field < 4) readCharacter(reader.value, c);
}

void startRecord(FleetTextReader& reader) {
    reader.ship = EnemyShip{};
    for (int c = 1; c <= enemyColumns; ++c) column(reader.ship, c) = 0;
    reader.field = 0;
    reader.value = {};
    reader.recordBegun = false;
}

// Record fields: each blank ends a field and is dropped; field 0 is the
// name, 1 to 10 the columns; two blanks in a row make an empty field, which
// reads as 0, and so does a field the record does not reach.
void endRecordField(FleetTextReader& reader) {
    if (reader.field >= 1 && reader.field <= enemyColumns)
        column(reader.ship, reader.field) = valueOf(reader.value);
    reader.value = {};
}

void closeRecord(FleetTextReader& reader) {
    endRecordField(reader);
    reader.content.ships.push_back(reader.ship);
    startRecord(reader);
}

void recordCharacter(FleetTextReader& reader, char c) {
    if (lineEnd(c)) return;
    if (reader.content.ships.size() == static_cast<std::size_t>(fleetRows)) {
        // A 20th record has begun: the rows are full and nothing after can
        // change them.
        reader.content.beyondFleet = true;
        reader.stopped = true;
        return;
    }
    if (c == '*') {
        closeRecord(reader);
        return;
    }
    reader.recordBegun = true;
    if (c == ' ') {
        endRecordField(reader);
        if (reader.field <= enemyColumns) ++reader.field;
    } else if (reader.field == 0) {
        if (reader.ship.name.size() < nameLimit) reader.ship.name += c;
    } else if (reader.field <= enemyColumns) {
        readCharacter(reader.value, c);
    }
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

// The length of the run of a value field's own characters that `bytes`
// starts with: none of them ends the field, the record or the file, or is
// dropped.
std::size_t fieldRun(std::string_view bytes) {
    // Plain pointers and comparisons: this runs for every byte of a field.
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    while (p != end && *p != ' ' && *p != '*' && *p != ctrlZ && *p != '\r' && *p != '\n') ++p;
    return static_cast<std::size_t>(p - begin);
}

}  // namespace

bool feedFleetText(FleetTextReader& reader, std::string_view bytes) {
    using Stage = FleetTextReader::Stage;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (reader.stopped) break;
        // A value field's characters go to its reading a run at a time.
        if (reader.stage == Stage::records && reader.field >= 1 && reader.field <= enemyColumns &&
            reader.content.ships.size() < static_cast<std::size_t>(fleetRows)) {
            if (const std::size_t run = fieldRun(bytes.substr(at)); run > 0) {
                reader.recordBegun = true;
                readCharacters(reader.value, bytes.substr(at, run));
                at += run - 1;
                continue;
            }
        }
        // Ctrl-Z is where a DOS text file ends, wherever it stands.
        if (c == ctrlZ) {
            reader.stopped = true;
            break;
        }
        switch (reader.stage) {
            case Stage::head:
                if (++reader.skipped == headSkip) {
                    reader.stage = Stage::techs;
                    reader.content.own = TechLevels{0, 0, 0, 0};
                    reader.field = 0;
                    reader.value = {};
                }
                break;
            case Stage::techs:
                techCharacter(reader, c);
                break;
            case Stage::fleetHead:
                if (++reader.skipped == fleetSkip) {
                    reader.stage = Stage::records;
                    startRecord(reader);
                }
                break;
            case Stage::records:
                recordCharacter(reader, c);
                break;
        }
    }
    return !reader.stopped;
}

std::optional<FleetFileContent> finishFleetText(FleetTextReader& reader) {
    if (reader.stage != FleetTextReader::Stage::records) return std::nullopt;
    // The text after the last "*" is a record only if it holds anything.
    if (reader.recordBegun) closeRecord(reader);
    return std::move(reader.content);
}

std::optional<FleetFileContent> parseFleetFile(std::string_view bytes) {
    FleetTextReader reader;
    feedFleetText(reader, bytes);
    return finishFleetText(reader);
}

std::string fleetFileText(const TechLevels& own, const EnemyFleet& fleet) {
    std::string text = "Your tech\r\n";
    for (int order = 1; order <= 4; ++order) {
        if (order > 1) text += ' ';
        text += numberToBareText(techLevel(own, order));
    }
    text += "*\r\nEnemy fleet\r\n";
    for (const EnemyShip& ship : fleet.rows) {
        if (!holdsAnything(ship)) continue;
        text += nameText(ship.name);
        for (int c = 1; c <= enemyColumns; ++c) {
            text += ' ';
            text += numberToBareText(column(ship, c));
        }
        text += "*\r\n";
    }
    return text;
}

}  // namespace af
