// The design search against the bare arithmetic of its steps, and the
// requests that run the longest. Figures: bench/README.md.

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>

#include "design/formulas.h"
#include "design/reach.h"
#include "design/search.h"
#include "design/verdict_lines.h"

namespace af {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

EnemyShip enemyShip(float D, float A, float W, float S, float C, TechLevels tech) {
    EnemyShip ship;
    ship.D = D;
    ship.A = A;
    ship.W = W;
    ship.S = S;
    ship.C = C;
    ship.count = 1;
    ship.tech = tech;
    return ship;
}

struct Design {
    EnemyShip enemy;
    TechLevels own;
    DesignSettings settings;
    DesignRequest request;
};

// Enemy D 50, A 1, W 40, S 60, C 0, techs 1, 2, 2, 1; own techs all 1;
// Speed 15, Ver_def 80, Ver_at 80, M 2000; clever off: 874 units of drive.
Design limitDesign() {
    return {enemyShip(50, 1, 40, 60, 0, {1, 2, 2, 1}),
            {1, 1, 1, 1},
            {false, 50, 0.025f},
            {15, 80, 80, 2000}};
}

void BM_DesignSearch(benchmark::State& state) {
    Design design = limitDesign();
    for (auto _ : state) {
        benchmark::DoNotOptimize(design);
        DesignResult result =
            designAntiShip(design.enemy, design.own, design.settings, design.request);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_DesignSearch);

// What an Unable verdict screen works out beside the search: the highest
// speed, Ver_def and Ver_at within M (the limit design at M 1000, where the
// 874 units do not fit).
void BM_UnableVerdictLines(benchmark::State& state) {
    Design design = limitDesign();
    design.request.M = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(design);
        const DesignResult result =
            designAntiShip(design.enemy, design.own, design.settings, design.request);
        auto lines =
            verdictLines(1, design.enemy, design.own, design.settings, design.request, result);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_UnableVerdictLines);

// The worst an Unable screen meets: the drive limit at 100 %, clever off, a
// speed out of reach and an M of five million, so that the search runs to
// 2^24 units and the searches beside it use up their budget.
void BM_UnableVerdictLinesWorst(benchmark::State& state) {
    const Design design{enemyShip(10, 3, 5, 8, 2, {1, 2, 1.5f, 1}),
                        {1.5f, 1.2f, 1.3f, 1},
                        {false, 100, 0.025f},
                        {30, 90, 60, 5e6f}};
    const DesignResult result =
        designAntiShip(design.enemy, design.own, design.settings, design.request);
    for (auto _ : state) {
        auto lines =
            verdictLines(1, design.enemy, design.own, design.settings, design.request, result);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_UnableVerdictLinesWorst)->Unit(benchmark::kMillisecond);

// The floor: the same 874 steps with nothing but their arithmetic, the
// targets worked out beforehand.
void BM_ReferenceLoop(benchmark::State& state) {
    const Design design = limitDesign();
    const double defenceNeeded =
        requiredDefence(design.enemy, perShotSurvival(design.request.Ver_def, design.enemy.A));
    const double weapon = weaponMassFor(requiredAttack(design.enemy, design.request.Ver_at), 1);
    double divisor = referenceRoot() * design.own.S;
    double speedScale = speedFactor * design.own.D;
    double exponent = cubeRootExponent;
    float startMass = single(weapon);
    double startShield = std::pow(double{startMass}, exponent) / divisor * defenceNeeded;
    startMass = single(startMass + startShield);
    int units = 874;
    for (auto _ : state) {
        benchmark::DoNotOptimize(divisor);
        benchmark::DoNotOptimize(speedScale);
        benchmark::DoNotOptimize(exponent);
        benchmark::DoNotOptimize(units);
        float mass = startMass;
        double shield = startShield;
        float drive = 0;
        double speed = 0;
        for (int i = 0; i < units; ++i) {
            const double previousShield = shield;
            mass = single(mass + 1.0);
            drive = single(drive + 1.0);
            shield = std::pow(double{mass}, exponent) / divisor * defenceNeeded;
            mass = single(mass + (shield - previousShield));
            speed = speedScale * drive / mass;
        }
        benchmark::DoNotOptimize(speed);
        benchmark::DoNotOptimize(mass);
    }
}
BENCHMARK(BM_ReferenceLoop);

// Requests that have no sound result or no natural end; each must still
// return promptly.
void BM_Pathological(benchmark::State& state, Design design) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(design);
        DesignResult result =
            designAntiShip(design.enemy, design.own, design.settings, design.request);
        benchmark::DoNotOptimize(result);
    }
}

Design withSettings(Design design, DesignSettings settings) {
    design.settings = settings;
    return design;
}

Design withRequest(Design design, DesignRequest request) {
    design.request = request;
    return design;
}

Design withOwn(Design design, TechLevels own) {
    design.own = own;
    return design;
}

// Enemy defence so high that the anti-ship's single mass no longer counts
// units of drive.
Design heavyDesign() {
    return {enemyShip(10, 1, 5, 1e9f, 0, {1, 2, 1, 1}),
            {1, 0.01f, 1, 1},
            {false, 100, 0.025f},
            {inf, 80, 80, 1e9f}};
}

// Runs the whole way to maxDrive with a cube root per unit.
BENCHMARK_CAPTURE(BM_Pathological, unreachable_speed_limit_100,
                  withSettings(withRequest(limitDesign(), {20, 80, 80, 2000}),
                               {false, 100, 0.025f}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pathological, infinite_speed_limit_100,
                  withSettings(withRequest(limitDesign(), {inf, 80, 80, 2000}),
                               {false, 100, 0.025f}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pathological, own_D_0_limit_100,
                  withSettings(withOwn(limitDesign(), {0, 1, 1, 1}), {false, 100, 0.025f}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pathological, infinite_drive_limit,
                  withSettings(withRequest(limitDesign(), {inf, 80, 80, 2000}),
                               {false, inf, 0.025f}))
    ->Unit(benchmark::kMillisecond);
// Settles at once and runs to maxDrive without cube roots.
BENCHMARK_CAPTURE(BM_Pathological, heavy_ship_unreachable_speed, heavyDesign())
    ->Unit(benchmark::kMillisecond);
// These end at the drive mass limit or at the first unit of drive.
BENCHMARK_CAPTURE(BM_Pathological, infinite_speed_limit_50,
                  withRequest(limitDesign(), {inf, 80, 80, 2000}));
BENCHMARK_CAPTURE(BM_Pathological, own_techs_not_entered, withOwn(limitDesign(), {}));
BENCHMARK_CAPTURE(BM_Pathological, own_techs_0, withOwn(limitDesign(), {0, 0, 0, 0}));
BENCHMARK_CAPTURE(BM_Pathological, nan_request, withRequest(limitDesign(), {nan, nan, nan, nan}));
BENCHMARK_CAPTURE(BM_Pathological, infinite_enemy,
                  Design{enemyShip(inf, inf, inf, inf, inf, {inf, inf, inf, inf}),
                         {1, 1, 1, 1},
                         {false, 50, 0.025f},
                         {15, 80, 80, 2000}});
BENCHMARK_CAPTURE(BM_Pathological, negative_enemy,
                  Design{enemyShip(-50, -1, -40, -60, 0, {-1, -2, -2, -1}),
                         {1, 1, 1, 1},
                         {false, 50, 0.025f},
                         {15, 80, 80, 2000}});

}  // namespace
}  // namespace af
