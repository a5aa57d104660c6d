#pragma once
// A designed anti-ship, the own techs and the record they make in the
// anti-ship file, for the anti-ship file's tests.

#include <string>

#include "base/model.h"

namespace af::test {

inline AntiShip design(float drive, float weapon, float shield, float attack, float verDef,
                       float verAt) {
    AntiShip ship;
    ship.Drive = drive;
    ship.Ammo = 1;
    ship.Weapon = weapon;
    ship.Shield = shield;
    ship.Cargo = 0;
    ship.Attack = attack;
    ship.Ver_def = verDef;
    ship.Ver_at = verAt;
    return ship;
}

inline const TechLevels own{5, 6, 4, 3};

inline const std::string raiderRecord =
    "ANTI_Raider\r\n"
    "Ver_def= 90%\r\n"
    "Ver_at= 80%\r\n"
    "Drive= 12 \r\n"
    "Ammo= 1 \r\n"
    "Weapon=  25.50\r\n"
    "Shield=  40.25\r\n"
    "Cargo= 0 \r\n"
    "Mass= 77.75 \r\n"
    "Speed=  15.43\r\n"
    "Defence= 117.21\r\n"
    "Attack= 153.00\r\n"
    "\r\n";

}  // namespace af::test
