/*
 * Checks the anti-ship design search against worked figures, at the limits that end the growth of
 * the drive, and on input for which the formulas give no usable number. An enemy ship, own techs,
 * settings and a request go into designAntiShip, or into traceAntiShip when the test also needs
 * the record of each unit of drive. Both must give exactly the same result, so the tests compare
 * them without tolerance. For very heavy ships, where single precision swallows a unit of drive, a
 * plain loop in this code serves as the reference.
 */
#include "design/search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "../support/ships.h"
#include "design/formulas.h"

namespace af {
namespace {

using test::enemyShip;
using test::fixed;
using test::inf;
using test::nan;

// driveMassLimit is a percentage of the ship's mass, so 50 means that the drive may grow while it
// is under half of the ship. minSpeedGain matters only with clever on. The defaults are the values
// both worked designs use.
DesignSettings settings(bool clever, float driveMassLimit = 50, float minSpeedGain = 0.025f) {
    return DesignSettings{clever, driveMassLimit, minSpeedGain};
}

// Worked design 1: enemy D 10, A 3, W 5, S 8, C 2, techs 1, 2, 1.5, 1; own
// techs D 1.5, W 1.2, S 1.3; Speed 3, Ver_def 90, Ver_at 60, M 60.
struct Example1 {
    EnemyShip enemy = enemyShip(10, 3, 5, 8, 2, {1, 2, 1.5f, 1});
    TechLevels own{1.5f, 1.2f, 1.3f, 1};
    DesignRequest request{3, 90, 60, 60};
};

// Worked design 2: enemy D 50, A 1, W 40, S 60, C 0, techs 1, 2, 2, 1; own
// techs all 1; Speed 15, Ver_def 80, Ver_at 80, M 2000.
struct Example2 {
    EnemyShip enemy = enemyShip(50, 1, 40, 60, 0, {1, 2, 2, 1});
    TechLevels own{1, 1, 1, 1};
    DesignRequest request{15, 80, 80, 2000};
};

// Compares without tolerance, so two ways of working out a design must round alike at every step.
// A NaN in a compared field would fail even against itself, which keeps this helper to designs
// with real numbers. The stop reason is left out because stepByStep does not fill it in.
void expectSameResult(const DesignResult& a, const DesignResult& b, const std::string& what) {
    EXPECT_EQ(a.Drive, b.Drive) << what;
    EXPECT_EQ(a.Weapon, b.Weapon) << what;
    EXPECT_EQ(a.Shield, b.Shield) << what;
    EXPECT_EQ(a.Attack, b.Attack) << what;
    EXPECT_EQ(a.mass, b.mass) << what;
    EXPECT_EQ(a.speed, b.speed) << what;
    EXPECT_EQ(a.freeMass, b.freeMass) << what;
    EXPECT_EQ(a.verdict, b.verdict) << what;
}

// The starting ship has no drive yet: weapon 13.1951 plus shield 23.3351 gives the start mass
// 36.5302. Each row then adds one unit of drive, and the growth ends with the first row whose
// speed is no longer below the 3 asked for.
TEST(DesignSearch, WorkedDesignOneStepByStep) {
    const Example1 x;
    const DesignTrace trace = traceAntiShip(x.enemy, x.own, settings(false), x.request);
    EXPECT_EQ(fixed(trace.startShield, 4), "23.3351");
    EXPECT_EQ(fixed(trace.startMass, 4), "36.5302");

    struct Row {
        const char* shield;
        const char* mass;
        const char* speed;
        const char* gain;
    };
    // The speed is 20 * own D * Drive / mass, so the first row gives 20 * 1.5 * 1 / 47.2573 =
    // 0.6348. The gain is the difference from the row before, counted from 0 for the first one:
    // 1.1731 - 0.6348 = 0.5383. Row five, at 2.6847, is still short of 3; row six, at 3.1485, ends
    // the growth.
    const Row rows[] = {
        {"33.0622", "47.2573", "0.6348", "0.6348"}, {"35.9523", "51.1474", "1.1731", "0.5383"},
        {"36.8935", "53.0886", "1.6953", "0.5222"}, {"37.3457", "54.5408", "2.2002", "0.5049"},
        {"37.6770", "55.8721", "2.6847", "0.4845"}, {"37.9756", "57.1707", "3.1485", "0.4638"},
    };
    // Must end the test on a mismatch, because the loop below indexes the steps by the number of
    // rows.
    ASSERT_EQ(trace.steps.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const DriveStep& step = trace.steps[i];
        const std::string name = "Drive " + std::to_string(i + 1);
        EXPECT_EQ(step.Drive, static_cast<float>(i + 1)) << name;
        EXPECT_EQ(fixed(step.Shield, 4), rows[i].shield) << name;
        EXPECT_EQ(fixed(step.mass, 4), rows[i].mass) << name;
        EXPECT_EQ(fixed(step.speed, 4), rows[i].speed) << name;
        EXPECT_EQ(fixed(step.gain, 4), rows[i].gain) << name;
    }

    const DesignResult& result = trace.result;
    EXPECT_EQ(result.Drive, 6.0f);
    // The weapon's mass is the attack divided by own W: 15.8341 / 1.2 = 13.1951. It depends on the
    // enemy and Ver_at only, so it stays the same while the drive grows.
    EXPECT_EQ(fixed(result.Weapon, 4), "13.1951");
    EXPECT_EQ(fixed(result.Attack, 4), "15.8341");
    EXPECT_EQ(fixed(result.Shield, 4), "37.9756");
    EXPECT_EQ(fixed(result.mass, 5), "57.17072");  // as the verdict screen shows it
    EXPECT_EQ(fixed(result.speed, 4), "3.1485");
    // What M leaves after shield, weapon and drive: 60 - 37.9756 - 13.1951 - 6 = 2.8293. That is
    // at least 2, hence Spare and not merely Fits.
    EXPECT_EQ(fixed(result.freeMass, 4), "2.8293");
    EXPECT_EQ(result.verdict, Verdict::Spare);

    expectSameResult(designAntiShip(x.enemy, x.own, settings(false), x.request), result,
                     "untraced search");
    expectSameResult(designAntiShip(x.enemy, x.own, settings(true), x.request), result,
                     "clever: every gain is above 0.025");
}

// Speed 15 is never reached here, so one of the other limits has to end the growth. Without clever
// it is the drive's share of the mass: 874 / 1747.68 is just over one half. With clever the growth
// ends far earlier, at 44 units and a speed of 20 * 44 / 740.208 = 1.1889.
TEST(DesignSearch, WorkedDesignTwoLimits) {
    const Example2 x;
    struct Case {
        const char* name;
        bool clever;
        float Drive;
        // Chosen so that both masses are compared to six significant digits, which a single can
        // still hold: 1747.68 and 740.208.
        int massDecimals;
        const char* mass;
        const char* speed;
    };
    const Case cases[] = {
        {"drive mass limit", false, 874, 2, "1747.68", "10.0018"},
        {"clever speed gain", true, 44, 3, "740.208", "1.1889"},
    };
    for (const Case& c : cases) {
        const DesignTrace trace = traceAntiShip(x.enemy, x.own, settings(c.clever), x.request);
        const DesignResult& result = trace.result;
        EXPECT_EQ(result.Drive, c.Drive) << c.name;
        EXPECT_EQ(fixed(result.mass, c.massDecimals), c.mass) << c.name;
        EXPECT_EQ(fixed(result.speed, 4), c.speed) << c.name;
        EXPECT_EQ(result.verdict, Verdict::Spare) << c.name;
        // One step is recorded for each unit of drive, the last one included, so the count of
        // steps equals the final Drive.
        EXPECT_EQ(trace.steps.size(), static_cast<std::size_t>(c.Drive)) << c.name;
        expectSameResult(designAntiShip(x.enemy, x.own, settings(c.clever), x.request), result,
                         c.name);
    }

    const DesignTrace clever = traceAntiShip(x.enemy, x.own, settings(true), x.request);
    ASSERT_EQ(clever.steps.size(), 44u);
    // Index 43 is the 44th unit. Its gain of 0.024947 is not above 0.025 and stops the growth, yet
    // the unit stays in the ship, which is why Drive is 44 and not 43. The unit before it gained
    // 0.025035, just enough to go on.
    EXPECT_EQ(fixed(clever.steps[43].gain, 6), "0.024947") << "the gain that stops";
    EXPECT_EQ(fixed(clever.steps[42].gain, 6), "0.025035") << "the gain before it";

    // Half of the mass is first reached at 874, not before.
    const DesignTrace plain = traceAntiShip(x.enemy, x.own, settings(false), x.request);
    // The assertion guards the index below, where 872 is the step with Drive 873.
    ASSERT_EQ(plain.steps.size(), 874u);
    EXPECT_LT(plain.steps[872].Drive / plain.steps[872].mass, 0.5f);
}

TEST(DesignSearch, WhereTheDriveStops) {
    const Example1 x;
    const DesignTrace trace = traceAntiShip(x.enemy, x.own, settings(false), x.request);
    ASSERT_GE(trace.steps.size(), 4u);
    // Taken unrounded from the trace, since the cases below ask for exactly this speed and for the
    // next larger double. The rounded 2.2002 could lie on either side of it and would not test the
    // boundary.
    const double speedOfFour = trace.steps[3].speed;

    // A ship of drive only: no shield (enemy attack 0), no weapon (enemy
    // defence 0); its speed is 20 * own D from the first unit on.
    const EnemyShip harmless = enemyShip(10, 3, 0, 0, 2, {1, 2, 1.5f, 1});
    // Own D 1/16 makes that speed 1.25 exactly, a gain a single can hold.
    const TechLevels slow{0.0625f, 1.2f, 1.3f, 1};

    struct Case {
        const char* name;
        EnemyShip enemy;
        TechLevels own;
        DesignSettings settings;
        DesignRequest request;
        float Drive;
        DriveStop stop;
    };
    const Example2 y;
    // Every limit is tested only after a unit has been added, so even a limit of 0 gives Drive 1.
    // Equality stops the growth: a ship of drive only has the share 1 / 1, which is not below 100
    // %. With the limit at 200 % the share no longer matters, and the slow ship gains 20 * 0.0625
    // = 1.25 with its first unit. A minSpeedGain of 1.25 stops it there; one just below lets it
    // take a second unit, which gains 0 and stops it at 2.
    const Case cases[] = {
        {"Speed 0 takes one unit",
         x.enemy,
         x.own,
         settings(false),
         {0, 90, 60, 60},
         1,
         DriveStop::speed},
        {"driveMassLimit 0 takes one unit", x.enemy, x.own, settings(false, 0), x.request, 1,
         DriveStop::driveMassLimit},
        {"the first step at the speed stops",
         x.enemy,
         x.own,
         settings(false),
         {speedOfFour, 90, 60, 60},
         4,
         DriveStop::speed},
        {"just above that speed one more",
         x.enemy,
         x.own,
         settings(false),
         {std::nextafter(speedOfFour, 10.0), 90, 60, 60},
         5,
         DriveStop::speed},
        {"drive only: the limit stops the first unit",
         harmless,
         x.own,
         settings(false),
         {1000, 90, 60, 60},
         1,
         DriveStop::driveMassLimit},
        {"a drive share equal to the limit stops",
         harmless,
         x.own,
         settings(false, 100),
         {1000, 90, 60, 60},
         1,
         DriveStop::driveMassLimit},
        {"a gain equal to minSpeedGain stops",
         harmless,
         slow,
         settings(true, 200, 1.25f),
         {1000, 90, 60, 60},
         1,
         DriveStop::clever},
        {"a gain just above it goes on",
         harmless,
         slow,
         settings(true, 200, std::nextafter(1.25f, 0.0f)),
         {1000, 90, 60, 60},
         2,
         DriveStop::clever},
        {"the limit stops short of the speed", y.enemy, y.own, settings(false), y.request, 874,
         DriveStop::driveMassLimit},
        {"clever stops short of the speed", y.enemy, y.own, settings(true), y.request, 44,
         DriveStop::clever},
    };
    for (const Case& c : cases) {
        const DesignResult result = designAntiShip(c.enemy, c.own, c.settings, c.request);
        EXPECT_EQ(result.Drive, c.Drive) << c.name;
        // Drive alone would not tell the cases apart, as several limits end at one unit. The
        // reason shows which of them did it.
        EXPECT_EQ(result.stop, c.stop) << c.name;
    }

    // With neither weapon nor shield the mass is the drive itself, so the quotient is exactly 1
    // and the speed can be compared with 30 without tolerance.
    const DesignResult driveOnly =
        designAntiShip(harmless, x.own, settings(false), {1000, 90, 60, 60});
    EXPECT_EQ(driveOnly.Weapon, 0.0);
    EXPECT_EQ(driveOnly.Shield, 0.0);
    EXPECT_EQ(driveOnly.mass, 1.0f);
    EXPECT_EQ(driveOnly.speed, 20 * 1.5);
}

// The names describe the enemy, not the ship designed. An enemy with S 0 needs no weapon against
// it but still shoots, so a shield remains. For the other one W stays 5 and only its weapon tech
// is 0, which shows that the attack is the product of both.
TEST(DesignSearch, NoWeaponWithoutEnemyDefenceNoShieldWithoutEnemyAttack) {
    const Example1 x;
    const DesignResult unshielded = designAntiShip(enemyShip(10, 3, 5, 0, 2, {1, 2, 1.5f, 1}),
                                                   x.own, settings(false), x.request);
    EXPECT_EQ(unshielded.Weapon, 0.0);
    EXPECT_GT(unshielded.Shield, 0.0);
    const DesignResult unarmed = designAntiShip(enemyShip(10, 3, 5, 8, 2, {1, 0, 1.5f, 1}), x.own,
                                                settings(false), x.request);
    EXPECT_EQ(unarmed.Shield, 0.0);
    EXPECT_GT(unarmed.Weapon, 0.0);
}

// Pins both borders to the neighbouring float: anything below 0 is Unable, 0 up to just under 2
// Fits, and 2 or more is Spare. Negative zero compares equal to 0 and therefore fits.
TEST(DesignSearch, Classify) {
    struct Case {
        float freeMass;
        Verdict verdict;
    };
    const Case cases[] = {
        {0.0f, Verdict::Fits},
        {-0.0f, Verdict::Fits},
        {std::nextafter(0.0f, -1.0f), Verdict::Unable},
        {-250, Verdict::Unable},
        {std::nextafter(2.0f, 0.0f), Verdict::Fits},
        {2.0f, Verdict::Spare},
        {2.8293f, Verdict::Spare},
        {inf, Verdict::Spare},
        {-inf, Verdict::Unable},
        // A free mass that is no number is no mass that fits.
        {nan, Verdict::Unable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify(c.freeMass), c.verdict) << "freeMass " << c.freeMass;
}

// The design of the first worked example with M 50 in place of 60: 50 - 57.1707 = -7.1707. The
// growth never looks at M, so a ship that is too heavy still comes out complete, and its free mass
// tells how much is lacking.
TEST(DesignSearch, TooLittleMassIsUnable) {
    const Example1 x;
    const DesignResult result = designAntiShip(x.enemy, x.own, settings(false), {3, 90, 60, 50});
    EXPECT_EQ(result.Drive, 6.0f) << "M does not change the ship";
    EXPECT_EQ(fixed(result.freeMass, 4), "-7.1707");
    EXPECT_EQ(result.verdict, Verdict::Unable);
}

// Two quite different designs run in between, one to each of the two growth limits. Any value the
// search kept from them would show in the repeated first design.
TEST(DesignSearch, NothingCarriesOverBetweenDesigns) {
    const Example1 one;
    const Example2 two;
    const DesignResult first = designAntiShip(one.enemy, one.own, settings(true), one.request);
    designAntiShip(two.enemy, two.own, settings(false), two.request);
    designAntiShip(two.enemy, two.own, settings(true), two.request);
    expectSameResult(designAntiShip(one.enemy, one.own, settings(true), one.request), first,
                     "the same design again");
}

// The search as the steps read, one unit of drive after another with no
// shortcut, bounded like the real one.
DesignResult stepByStep(const EnemyShip& enemy, const TechLevels& own, const DesignSettings& s,
                        const DesignRequest& request) {
    // The chance per shot and the defence needed depend on the enemy and the request alone, so
    // they are worked out once. Only the shield has to follow the growing mass.
    const float q = perShotSurvival(request.Ver_def, enemy.A);
    const double defenceNeeded = requiredDefence(enemy, q);
    DesignResult r;
    r.Attack = requiredAttack(enemy, request.Ver_at);
    r.Weapon = weaponMassFor(r.Attack, own.W);
    // The running mass is rounded to single after each addition, so the order of the additions is
    // part of the result. Summing weapon, shield and drive afresh could differ in the last digit
    // and break the exact comparison.
    float mass = single(r.Weapon);
    r.Shield = shieldMassFor(defenceNeeded, mass, own.S);
    mass = single(mass + r.Shield);
    float drive = 0;
    double speed = 0;
    for (;;) {
        // Both must be saved before the step overwrites them: the shield for the change in mass,
        // the speed for the gain that clever tests.
        const double previousShield = r.Shield;
        const double previousSpeed = speed;
        // The new unit counts in the mass before the shield is worked out, and the shield's own
        // growth is added only afterwards. In the first worked design 36.5302 + 1 = 37.5302 calls
        // for a shield of 33.0622, which is 9.7271 more than before, so the step ends at 47.2573.
        // The next step starts from that mass.
        mass = single(mass + 1.0);
        drive = single(drive + 1.0);
        r.Shield = shieldMassFor(defenceNeeded, mass, own.S);
        mass = single(mass + (r.Shield - previousShield));
        speed = shipSpeed(drive, own.D, mass);
        // This and the tests below are written as negated comparisons on purpose. A comparison
        // with NaN is false, so a NaN speed or limit ends the loop after the first unit, where the
        // plain opposite, such as >=, would let it run on.
        if (!(drive / double{mass} < s.driveMassLimit / 100.0)) break;
        if (!(speed < request.Speed)) break;
        if (s.clever && !(speed - previousSpeed > s.minSpeedGain)) break;
        // The last resort when no other limit can be met, for example with an infinite Speed. It
        // keeps the loop finite.
        if (!(drive < maxDrive)) break;
    }
    r.Drive = drive;
    r.mass = mass;
    r.speed = speed;
    // Subtracts in double and rounds only once, at the end. The fixed order of shield, weapon,
    // drive keeps the last digit comparable.
    r.freeMass = single(((double{request.M} - r.Shield) - r.Weapon) - drive);
    r.verdict = classify(r.freeMass);
    return r;
}

// A ship so heavy that one more unit of drive no longer changes its single
// mass: the search stops working out the shield again, and must still end
// exactly where the plain steps end.
TEST(DesignSearch, HeavyShipEndsWhereThePlainStepsEnd) {
    // The huge enemy shield calls for a strong attack, and own W 0.01 makes the weapon weigh 100
    // times that attack. Own D 1e5 balances this: speed 20 needs a drive of only a
    // hundred-thousandth of the mass, so the search can end by speed despite the weight.
    const EnemyShip fortress = enemyShip(10, 1, 5, 1e9f, 0, {1, 2, 1, 1});
    const TechLevels own{1e5f, 0.01f, 1, 1};
    struct Case {
        const char* name;
        DesignSettings settings;
        DesignRequest request;
    };
    // The third case asks for a speed of 1e9, while 20 * own D allows at most 2e6. Only the drive
    // limit can end it, at a share of 0.001 / 100.
    const Case cases[] = {
        {"speed reached", settings(false, 50), {20, 80, 80, 1e9f}},
        {"speed reached, clever", settings(true, 50, 0.001f), {20, 80, 80, 1e9f}},
        {"drive limit", settings(false, 0.001f), {1e9, 80, 80, 1e9f}},
    };
    for (const Case& c : cases) {
        const DesignTrace trace = traceAntiShip(fortress, own, c.settings, c.request);
        // With fewer than three steps the last one would be the second itself, and the comparison
        // of their masses would prove nothing.
        ASSERT_GE(trace.steps.size(), 3u) << c.name;
        EXPECT_EQ(trace.steps.back().mass, trace.steps[1].mass) << c.name << ": mass settles";
        expectSameResult(trace.result, stepByStep(fortress, own, c.settings, c.request), c.name);
    }
}

// Requests on which the formulas have no result, or the growth no end: each
// search returns, within maxDrive units, with the verdict its free mass
// gives.
TEST(DesignSearch, PathologicalRequestsEnd) {
    const Example1 x;
    const EnemyShip nanShip = enemyShip(nan, nan, nan, nan, nan, {nan, nan, nan, nan});
    const EnemyShip zeros = enemyShip(0, 0, 0, 0, 0, {0, 0, 0, 0});
    const EnemyShip negative = enemyShip(-10, -3, -5, -8, -2, {-1, -2, -1.5f, -1});
    const EnemyShip infinite = enemyShip(inf, inf, inf, inf, inf, {inf, inf, inf, inf});
    const EnemyShip fortress = enemyShip(10, 1, 5, 1e9f, 0, {1, 2, 1, 1});
    const TechLevels notEnteredTechs{};
    const TechLevels zeroTechs{0, 0, 0, 0};
    const TechLevels infiniteTechs{inf, inf, inf, inf};
    const TechLevels nanTechs{nan, nan, nan, nan};

    struct Case {
        const char* name;
        EnemyShip enemy;
        TechLevels own;
        DesignSettings settings;
        DesignRequest request;
        // Left empty where the case fixes no exact figure; the range of Drive and the match of
        // verdict and free mass are checked all the same.
        std::optional<float> Drive;
        std::optional<Verdict> verdict;
    };
    // A NaN in Speed or in a limit fails its comparison and stops at one unit. M plays no part in
    // the growth, so its odd values leave Drive at 6 and change only the verdict. A negative speed
    // gain is exceeded by every step of the first worked design, which therefore still ends at 6.
    // With own D 0 the speed stays 0, so clever stops after the first unit.
    const Case cases[] = {
        {"NaN speed", x.enemy, x.own, settings(false), {nan, 90, 60, 60}, 1, {}},
        {"infinite speed", x.enemy, x.own, settings(false), {inf, 90, 60, 60}, {}, {}},
        {"negative speed", x.enemy, x.own, settings(false), {-5, 90, 60, 60}, 1, {}},
        {"NaN drive limit", x.enemy, x.own, settings(false, nan), x.request, 1, {}},
        {"negative drive limit", x.enemy, x.own, settings(false, -50), x.request, 1, {}},
        {"NaN speed gain", x.enemy, x.own, settings(true, 50, nan), x.request, 1, {}},
        {"negative speed gain", x.enemy, x.own, settings(true, 50, -1), x.request, 6, {}},
        {"NaN M", x.enemy, x.own, settings(false), {3, 90, 60, nan}, 6, Verdict::Unable},
        {"infinite M", x.enemy, x.own, settings(false), {3, 90, 60, inf}, 6, Verdict::Spare},
        {"negative M", x.enemy, x.own, settings(false), {3, 90, 60, -60}, 6, Verdict::Unable},
        {"NaN chances", x.enemy, x.own, settings(false), {3, nan, nan, 60}, 1, Verdict::Unable},
        {"infinite chances", x.enemy, x.own, settings(false), {3, inf, inf, 60}, {}, {}},
        {"negative chances", x.enemy, x.own, settings(false), {3, -90, -60, 60}, {}, {}},
        {"Ver_def above 100, fractional A",
         enemyShip(10, 2.5f, 5, 8, 2, {1, 2, 1.5f, 1}),
         x.own,
         settings(false),
         {3, 150, 60, 60},
         1,
         Verdict::Unable},
        {"own techs not entered", x.enemy, notEnteredTechs, settings(false), x.request, {}, {}},
        {"own techs 0", x.enemy, zeroTechs, settings(false), x.request, 1, Verdict::Unable},
        {"own techs infinite", x.enemy, infiniteTechs, settings(false), x.request, {}, {}},
        {"own techs NaN", x.enemy, nanTechs, settings(false), x.request, 1, Verdict::Unable},
        {"own W 0", x.enemy, {1.5f, 0, 1.3f, 1}, settings(false), x.request, 1, Verdict::Unable},
        {"own S 0", x.enemy, {1.5f, 1.2f, 0, 1}, settings(false), x.request, 1, Verdict::Unable},
        {"own D 0", x.enemy, {0, 1.2f, 1.3f, 1}, settings(true), x.request, 1, {}},
        {"enemy of zeros", zeros, x.own, settings(false), x.request, 1, Verdict::Unable},
        {"negative enemy", negative, x.own, settings(false), x.request, {}, {}},
        {"infinite enemy", infinite, x.own, settings(false), x.request, 1, Verdict::Unable},
        {"NaN enemy", nanShip, x.own, settings(false), x.request, 1, Verdict::Unable},
        {"all NaN",
         nanShip,
         nanTechs,
         settings(true, nan, nan),
         {nan, nan, nan, nan},
         1,
         Verdict::Unable},
        // Settles at once: the rest of the way to maxDrive costs no cube roots.
        {"heavy ship, unreachable speed",
         fortress,
         {1, 0.01f, 1, 1},
         settings(false, 100),
         {inf, 80, 80, 1e9f},
         maxDrive,
         {}},
    };
    for (const Case& c : cases) {
        const DesignResult result = designAntiShip(c.enemy, c.own, c.settings, c.request);
        // Together these two also reject a NaN drive, for which both comparisons are false.
        EXPECT_GE(result.Drive, 1.0f) << c.name;
        EXPECT_LE(result.Drive, maxDrive) << c.name;
        EXPECT_EQ(result.verdict, classify(result.freeMass)) << c.name;
        // Asks whether a figure was given, not whether it is other than zero.
        if (c.Drive) {
            EXPECT_EQ(result.Drive, *c.Drive) << c.name;
        }
        if (c.verdict) {
            EXPECT_EQ(result.verdict, *c.verdict) << c.name;
        }
    }
}

// With the drive limit at 100 % and clever off, a speed of 20 * own D is out
// of reach as long as the ship has more than drive: the growth ends only where
// single precision can no longer count drive (by then the single mass has
// swallowed weapon and shield).
TEST(DesignSearch, UnreachableSpeedStopsAtMaxDrive) {
    const Example1 x;
    const DesignResult result =
        designAntiShip(x.enemy, x.own, settings(false, 100), {20 * 1.5, 90, 60, 60});
    EXPECT_EQ(result.Drive, maxDrive);
    // M is still 60, so a drive this large leaves a free mass far below zero.
    EXPECT_EQ(result.verdict, Verdict::Unable);
}

}  // namespace
}  // namespace af
