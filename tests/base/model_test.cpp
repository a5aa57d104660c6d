/*
 * Checks the model's start values, the numbering of its columns and the rule that a row counts
 * only when no column is missing. The tests reach fields by number through column(), counted from
 * 1, and one of them ties those numbers to the named fields.
 */
#include "base/model.h"

#include <gtest/gtest.h>

namespace af {
namespace {

TEST(Model, StartValuesAreNotEntered) {
    Program program;
    EXPECT_FALSE(isEntered(program.own.D));
    EXPECT_FALSE(allEntered(program.own));
    for (int n = 1; n <= fleetRows; ++n) {
        EXPECT_FALSE(rowComplete(program.enemies.row(n)));
        EXPECT_FALSE(rowDesigned(program.antiFleet.row(n)));
        for (int c = 1; c <= enemyColumns; ++c) EXPECT_EQ(column(program.enemies.row(n), c), -1.0f);
        for (int c = 1; c <= antiShipColumns; ++c)
            EXPECT_EQ(column(program.antiFleet.row(n), c), -1.0f);
    }
    // The f suffix matters: .025 has no exact binary form, so a single compared with the double
    // 0.025 would differ.
    EXPECT_EQ(program.settings.driveMassLimit, 50.0f);
    EXPECT_EQ(program.settings.minSpeedGain, 0.025f);
    EXPECT_FALSE(program.settings.clever);
    // The row number is written out, so it must grow if the fleet ever gets a row 20.
    EXPECT_THROW(program.enemies.row(20), std::out_of_range);
}

// Each column is written with its own number and read back by name, so a swapped or skipped field
// shows up: 7 must land in tech.D, not in D, which holds 1.
TEST(Model, ColumnsAddressTheNamedFieldsInOrder) {
    EnemyShip ship;
    for (int c = 1; c <= enemyColumns; ++c) column(ship, c) = static_cast<float>(c);
    EXPECT_EQ(ship.D, 1);
    EXPECT_EQ(ship.A, 2);
    EXPECT_EQ(ship.W, 3);
    EXPECT_EQ(ship.S, 4);
    EXPECT_EQ(ship.C, 5);
    EXPECT_EQ(ship.count, 6);
    EXPECT_EQ(ship.tech.D, 7);
    EXPECT_EQ(ship.tech.W, 8);
    EXPECT_EQ(ship.tech.S, 9);
    EXPECT_EQ(ship.tech.C, 10);

    AntiShip anti;
    for (int c = 1; c <= antiShipColumns; ++c) column(anti, c) = static_cast<float>(c);
    EXPECT_EQ(anti.Drive, 1);
    EXPECT_EQ(anti.Ammo, 2);
    EXPECT_EQ(anti.Weapon, 3);
    EXPECT_EQ(anti.Shield, 4);
    EXPECT_EQ(anti.Cargo, 5);
    EXPECT_EQ(anti.Attack, 6);
    EXPECT_EQ(anti.Ver_def, 7);
    EXPECT_EQ(anti.Ver_at, 8);
}

// Zero is an entered value; any one missing column keeps a row from being
// designed, whichever it is.
TEST(Model, RowCompleteNeedsAllTenColumns) {
    EnemyShip zeros;
    for (int c = 1; c <= enemyColumns; ++c) column(zeros, c) = 0.0f;
    EXPECT_TRUE(rowComplete(zeros));
    // Each pass starts from a fresh copy, so exactly one column is missing; with gaps piling up, a
    // check of column 1 alone would pass.
    for (int missing = 1; missing <= enemyColumns; ++missing) {
        EnemyShip ship = zeros;
        column(ship, missing) = notEntered;
        EXPECT_FALSE(rowComplete(ship)) << "column " << missing;
    }
    AntiShip anti;
    for (int c = 1; c <= antiShipColumns; ++c) column(anti, c) = 0.0f;
    EXPECT_TRUE(rowDesigned(anti));
    for (int missing = 1; missing <= antiShipColumns; ++missing) {
        AntiShip row = anti;
        column(row, missing) = notEntered;
        EXPECT_FALSE(rowDesigned(row)) << "column " << missing;
    }
}

}  // namespace
}  // namespace af
