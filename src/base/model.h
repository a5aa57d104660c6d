#pragma once
// The program's game data: own techs, the enemy fleet, the anti-fleet, the
// design settings and the per-ship request. Every folder includes this one
// header; nothing else holds game data.
//
// Numbers are single precision unless marked double. The value -1 means "not
// entered"; there is no separate flag, and comparisons with -1 are exact.

#include <array>
#include <string>
#include <vector>

namespace af {

inline constexpr float notEntered = -1.0f;
inline constexpr int fleetRows = 19;
inline constexpr int enemyColumns = 10;
inline constexpr int antiShipColumns = 8;

inline bool isEntered(float value) {
    return value != notEntered;
}

struct TechLevels {
    float D = notEntered;  // drive
    float W = notEntered;  // weapons
    float S = notEntered;  // shields
    float C = notEntered;  // cargo
};

// 1 D, 2 W, 3 S, 4 C.
float& techLevel(TechLevels& tech, int order);
float techLevel(const TechLevels& tech, int order);
bool allEntered(const TechLevels& tech);

struct EnemyShip {
    std::string name;  // code page 866
    float D = notEntered;
    float A = notEntered;  // number of attacks
    float W = notEntered;
    float S = notEntered;
    float C = notEntered;
    float count = notEntered;
    TechLevels tech;
};

// Columns 1 to 10: D, A, W, S, C, count, tech.D, tech.W, tech.S, tech.C.
float& column(EnemyShip& ship, int column);
float column(const EnemyShip& ship, int column);
bool rowComplete(const EnemyShip& ship);

struct AntiShip {
    std::string name;  // code page 866; set when the anti-ship file is written
    float Drive = notEntered;
    float Ammo = notEntered;
    float Weapon = notEntered;
    float Shield = notEntered;
    float Cargo = notEntered;
    float Attack = notEntered;
    float Ver_def = notEntered;
    float Ver_at = notEntered;
    // The dialogue's last word on the row ("Unable", "Fits", "Spare"), for
    // the counter-fleet table; not part of the anti-ship file.
    std::string verdict;
};

// Columns 1 to 8: Drive, Ammo, Weapon, Shield, Cargo, Attack, Ver_def, Ver_at.
float& column(AntiShip& ship, int column);
float column(const AntiShip& ship, int column);
bool rowDesigned(const AntiShip& ship);

// A table of 19 rows addressed by row number 1 to 19.
template <typename Row>
struct Table {
    std::array<Row, fleetRows> rows{};
    Row& row(int n) { return rows.at(static_cast<std::size_t>(n - 1)); }
    const Row& row(int n) const { return rows.at(static_cast<std::size_t>(n - 1)); }
};
using EnemyFleet = Table<EnemyShip>;
using AntiFleet = Table<AntiShip>;

struct DesignSettings {
    bool clever = false;
    float driveMassLimit = 50.0f;  // percent of the whole mass
    float minSpeedGain = 0.025f;   // same unit as speed
};

struct DesignRequest {
    double Speed = 0.0;
    float Ver_def = 0.0f;  // percent
    float Ver_at = 0.0f;   // percent
    float M = 0.0f;        // mass the player accepts
};

// The one instance of all state, created by start-up and passed by reference
// to every stage.
struct Program {
    TechLevels own;
    EnemyFleet enemies;
    AntiFleet antiFleet;
    DesignSettings settings;
    std::string commandLine;    // trimmed, a-z upper-cased; empty: interactive
    std::string fleetFileName;  // first word, or the file named after --edit
    std::string resultName;     // second word
    int helpTop = 1;            // first help line shown; survives closing the help
    // Why each failed Alt+S failed, in order: the editor goes on after one,
    // but a run whose screen nobody saw must still tell it.
    std::vector<std::string> failedSaves;
};

}  // namespace af
