// Whatever a fleet file or a typed line holds, the program must neither crash
// nor hang: random bytes go through the fleet reader, the typed-line rules,
// the design of every row that results and the anti-ship file's text. The
// sanitizers of the debug build catch what a plain run would not show.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/number_forms.h"
#include "base/typed_line.h"
#include "design/feasibility.h"
#include "design/search.h"
#include "files/anti_ship_text.h"
#include "files/fleet_text.h"

namespace af {
namespace {

// Random text biased towards what the readers look at: digits, signs,
// points, exponents, "&H", blanks, "*", line ends and Ctrl-Z.
std::string garbage(std::mt19937& random, std::size_t maxLength) {
    static const std::string alphabet = "0123456789+-.eEdD&hHoO *\r\n\x1a\t,\"abcXYZ";
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, maxLength)(random);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        if (random() % 8 == 0)
            text += static_cast<char>(random() % 256);
        else
            text += alphabet[random() % alphabet.size()];
    }
    return text;
}

TEST(GarbageInput, FleetFilesAndRequestsOfRandomBytesAreDesignedWithoutFault) {
    std::mt19937 random(1986);
    int designed = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        // Plausible techs half the time, so that rows get as far as the search.
        const std::string techs =
            random() % 2 ? "5 6 4 3" + garbage(random, 3) : garbage(random, 40);
        const std::string file =
            "Your tech" + techs + "*" + std::string(13, '\n') + garbage(random, 400);
        const auto content = parseFleetFile(file);
        if (!content) continue;  // a Ctrl-Z in the tech text ends the file early
        ASSERT_LE(content->ships.size(), static_cast<std::size_t>(fleetRows));

        Program program;
        program.own = content->own;
        program.settings.clever = random() % 2 == 0;
        program.settings.driveMassLimit = static_cast<float>(random() % 101);
        for (std::size_t i = 0; i < content->ships.size(); ++i) {
            program.enemies.rows[i] = content->ships[i];
            const EnemyShip& enemy = program.enemies.rows[i];
            DesignRequest request;
            request.Speed = interpretTypedLine(garbage(random, 12), InputKind::doubleNumber).number;
            request.Ver_def = static_cast<float>(
                interpretTypedLine(garbage(random, 8), InputKind::singleNumber).number);
            request.Ver_at = static_cast<float>(parseNumber(garbage(random, 8)));
            request.M = static_cast<float>(parseNumber(garbage(random, 8)));
            // As the dialogue does: only what the checks let through is searched.
            if (requestProblem(enemy, program.own, request)) continue;
            const DesignResult result =
                designAntiShip(enemy, program.own, program.settings, request);
            AntiShip& anti = program.antiFleet.rows[i];
            anti = AntiShip{"",
                            result.Drive,
                            1,
                            static_cast<float>(result.Weapon),
                            static_cast<float>(result.Shield),
                            0,
                            static_cast<float>(result.Attack),
                            request.Ver_def,
                            request.Ver_at,
                            verdictName(result.verdict)};
            ++designed;
        }
        // Every designed row makes a 13-line record.
        nameAntiShips(program.antiFleet, program.enemies);
        const std::string text = antiShipFileText(program.antiFleet, program.own);
        std::size_t records = 0;
        for (const AntiShip& anti : program.antiFleet.rows) records += rowDesigned(anti) ? 1 : 0;
        std::size_t lineEnds = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2))
            ++lineEnds;
        EXPECT_GE(lineEnds, 13 * records) << "trial " << trial;
        const auto again = parseFleetFile(fleetFileText(program.own, program.enemies));
        ASSERT_TRUE(again.has_value()) << "trial " << trial;
    }
    // The generator must reach the search, or the test shows nothing.
    EXPECT_GT(designed, 50);
}

// The number forms take any value: tests/base/number_forms_test.cpp holds
// their properties over random values.
TEST(GarbageInput, TypedLinesTakeAnyBytes) {
    std::mt19937 random(866);
    for (int trial = 0; trial < 20000; ++trial) {
        const TypedLine line = interpretTypedLine(garbage(random, 30), InputKind::text);
        EXPECT_LE(line.text.size(), 30u);
    }
}

}  // namespace
}  // namespace af
