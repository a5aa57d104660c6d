/*
 * Maps column numbers counted from 1 to the fields of a tech set, an enemy row and an anti-ship
 * row, so that code can loop over columns. The switches that return references hold the mapping;
 * the const readers and the two row checks go through them. A new column therefore needs its case
 * here and a matching enemyColumns or antiShipColumns, which bound those loops.
 */
#include "base/model.h"

#include <cassert>

namespace af {

float& techLevel(TechLevels& tech, int order) {
    switch (order) {
        case 1:
            return tech.D;
        case 2:
            return tech.W;
        case 3:
            return tech.S;
        case 4:
            return tech.C;
    }
    assert(false && "tech order is 1 to 4");
    // With asserts compiled out, a wrong order reads or writes the cargo tech.
    return tech.C;
}

float techLevel(const TechLevels& tech, int order) {
    // Without the cast this would call itself; the reference is only read, so the const object
    // stays unchanged.
    return techLevel(const_cast<TechLevels&>(tech), order);
}

// "!= -1", not the editor lock's "> -1": a negative one read from a fleet file is entered too.
bool allEntered(const TechLevels& tech) {
    return isEntered(tech.D) && isEntered(tech.W) && isEntered(tech.S) && isEntered(tech.C);
}

float& column(EnemyShip& ship, int column) {
    switch (column) {
        case 1:
            return ship.D;
        case 2:
            return ship.A;
        case 3:
            return ship.W;
        case 4:
            return ship.S;
        case 5:
            return ship.C;
        case 6:
            return ship.count;
        case 7:
            return ship.tech.D;
        case 8:
            return ship.tech.W;
        case 9:
            return ship.tech.S;
        case 10:
            return ship.tech.C;
    }
    assert(false && "enemy column is 1 to 10");
    return ship.tech.C;
}

// Named c because a parameter called column would hide the function called here.
float column(const EnemyShip& ship, int c) {
    return column(const_cast<EnemyShip&>(ship), c);
}

// The name is not checked, and 0 counts as entered.
bool rowComplete(const EnemyShip& ship) {
    for (int c = 1; c <= enemyColumns; ++c)
        if (!isEntered(column(ship, c))) return false;
    return true;
}

float& column(AntiShip& ship, int column) {
    switch (column) {
        case 1:
            return ship.Drive;
        case 2:
            return ship.Ammo;
        case 3:
            return ship.Weapon;
        case 4:
            return ship.Shield;
        case 5:
            return ship.Cargo;
        case 6:
            return ship.Attack;
        case 7:
            return ship.Ver_def;
        case 8:
            return ship.Ver_at;
    }
    assert(false && "anti-ship column is 1 to 8");
    return ship.Ver_at;
}

float column(const AntiShip& ship, int c) {
    return column(const_cast<AntiShip&>(ship), c);
}

// Ver_def and Ver_at must be set too; name and verdict play no part.
bool rowDesigned(const AntiShip& ship) {
    for (int c = 1; c <= antiShipColumns; ++c)
        if (!isEntered(column(ship, c))) return false;
    return true;
}

}  // namespace af
