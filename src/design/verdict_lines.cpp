/*
 * Turns a finished design result into the text rows of a verdict screen. verdictLines builds the
 * rows from top to bottom, and every measured value in them passes through shortNumber, directly
 * or by way of percent. The chances reached are not part of the search result, so they are worked
 * out here from the design's masses. For an Unable verdict addReach then runs a further search for
 * what would fit within M. No state is kept between calls.
 */
#include "design/verdict_lines.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/number_forms.h"
#include "base/sixteen_digits.h"
#include "design/formulas.h"
#include "design/reach.h"

namespace af {
namespace {

// 10^0 .. 10^16.
constexpr std::uint64_t kTens[] = {1u,
                                   10u,
                                   100u,
                                   1000u,
                                   10000u,
                                   100000u,
                                   1000000u,
                                   10000000u,
                                   100000000u,
                                   1000000000u,
                                   10000000000u,
                                   100000000000u,
                                   1000000000000u,
                                   10000000000000u,
                                   100000000000000u,
                                   1000000000000000u,
                                   10000000000000000u};

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// `down` is passed for values reached, while values asked keep the nearest rounding.
std::string percent(double value, bool down = false) {
    return shortNumber(value, down) + " %";
}

std::string whyTheDriveStopped(DriveStop stop, const DesignSettings& settings) {
    switch (stop) {
        case DriveStop::driveMassLimit:
            return "  the drive stopped at the drive-mass limit of " +
                   percent(settings.driveMassLimit);
        case DriveStop::clever:
            return "  'clever' stopped the drive: one more unit added no more than " +
                   trimmed(numberToText(settings.minSpeedGain)) + " of speed";
        case DriveStop::maxDrive:
            return "  the drive can grow no further";
        case DriveStop::speed:
            break;
    }
    return {};
}

// The least M whose free mass is not negative: the parts' sum rounded up to
// a hundredth, and a hundredth more where the single M falls short of it.
double leastMass(const DesignResult& result) {
    // Parts of 12.341 give 1234.1 hundredths, rounded up to 1235, so the first candidate is 12.35.
    const double parts = result.Shield + result.Weapon + double{result.Drive};
    double least = std::ceil(parts * 100.0) / 100.0;
    for (int i = 0; i < 3; ++i) {
        const float M = single(least);
        // Most hundredths have no exact binary form, so M as a single can lie just below the
        // decimal shown. The subtraction is therefore tried on the single itself, and a negative
        // remainder moves the candidate up.
        if (single(((double{M} - result.Shield) - result.Weapon) - result.Drive) >= 0.0f) break;
        least += 0.01;
    }
    return least;
}

void addReach(std::vector<std::string>& lines, const EnemyShip& enemy, const TechLevels& own,
              const DesignSettings& settings, const DesignRequest& request,
              const DesignResult& result) {
    lines.push_back("Least M=" + shortNumber(leastMass(result)) + "; within M=" +
                    trimmed(numberToText(request.M)) + ", the other answers as typed:");
    const Reach reach = reachWithin(enemy, own, settings, request);
    // A search cut short proves nothing about what fits, so none of its values are shown.
    if (reach.cut) {
        lines.push_back("  too long a search to say what fits within M");
        return;
    }
    std::string line;
    if (reach.Speed)
        line = "  Speed up to " + shortNumber(*reach.Speed, true);
    else
        line = "  not reachable at any speed";
    line += reach.Ver_def ? ", Ver_def up to " + percent(*reach.Ver_def) : ", no Ver_def fits";
    line += reach.Ver_at ? ", Ver_at up to " + percent(*reach.Ver_at) : ", no Ver_at fits";
    lines.push_back(line);
}

}  // namespace

std::string shortNumber(double value, bool down) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e6) {
        const float single = static_cast<float>(value);
        // Beyond a single's range, the double's own digits, not "inf".
        if (std::isinf(single) && std::isfinite(value)) return trimmed(wideNumberText(value));
        return trimmed(numberToText(single));
    }
    // Flooring goes away from zero for negatives: 2.349 becomes 2.34, but -0.001 becomes -0.01, so
    // a tiny shortfall stays visible. Values that left above, from a million up, never get this
    // rounding.
    if (down) value = std::floor(value * 100.0) / 100.0;
    // The text of formatUsing("#######.##") without its blanks and its
    // trailing zeros, made from the value in hundredths: below 10^6 that is
    // a whole number of at most 9 digits, rounded half up on the 16 digits.
    const SixteenDigits sixteen = sixteenDigits(std::fabs(value));
    // For 2.5 the digits are 2500000000000000 with power 0; cut is 13, and dividing by 10^13
    // leaves 250 hundredths. Values below a million keep cut positive, as an index into kTens must
    // be.
    const int cut = 13 - sixteen.power;  // digits below the hundredths
    std::uint64_t hundredths = 0;
    // A larger cut means a value under 0.001, which cannot round up to a hundredth, and kTens ends
    // at 10^16.
    if (cut <= 16) {
        const std::uint64_t unit = kTens[cut];
        // The sign is put back later, so halves round away from zero: 0.125 gives 13 hundredths
        // and -0.125 gives -0.13.
        hundredths = sixteen.digits / unit + (sixteen.digits % unit >= unit / 2 ? 1 : 0);
    }
    // Splitting after the rounding lets a carry reach the whole part: 2.999 is 300 hundredths and
    // prints as "3".
    const std::uint64_t whole = hundredths / 100;
    const auto fraction = static_cast<unsigned>(hundredths % 100);
    const bool negative = value < 0;
    // Without this, -0.004 would print as "-0".
    if (negative && whole == 0 && fraction == 0) return "0";
    char buffer[32];
    char* at = buffer;
    // Only a negative 1000000 (from -999999.995 on) overflows the 7 places.
    if (negative && whole >= 1000000) *at++ = '%';
    if (negative) *at++ = '-';
    at = std::to_chars(at, buffer + sizeof buffer, whole).ptr;
    if (fraction != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + fraction / 10);
        // 250 hundredths print as "2.5", 205 as "2.05".
        if (fraction % 10 != 0) *at++ = static_cast<char>('0' + fraction % 10);
    }
    return std::string(buffer, at);
}

// Eight lines are always written, one more when the speed falls short and two at most from
// addReach. That makes 11, exactly rows 8 to 18, so a further line would overrun them.
std::vector<std::string> verdictLines(int row, const EnemyShip& enemy, const TechLevels& own,
                                      const DesignSettings& settings, const DesignRequest& request,
                                      const DesignResult& result) {
    std::vector<std::string> lines;
    std::string number = trimmed(numberToText(static_cast<float>(row)));
    lines.push_back("Enemy #" + number + (enemy.name.empty() ? "" : " " + enemy.name) + ": D " +
                    shortNumber(enemy.D) + "  A " + shortNumber(enemy.A) + "  W " +
                    shortNumber(enemy.W) + "  S " + shortNumber(enemy.S) + "  C " +
                    shortNumber(enemy.C));
    lines.push_back("Masses: Drive " + shortNumber(result.Drive) + ", Weapon " +
                    shortNumber(result.Weapon) + ", Shield " + shortNumber(result.Shield));
    // A speed of 49.996 against 50 asked shows as 49.99, not as an apparent success.
    lines.push_back("Speed: " + shortNumber(request.Speed) + " asked, " +
                    shortNumber(result.speed, true) + " reached");
    if (result.speed < request.Speed) lines.push_back(whyTheDriveStopped(result.stop, settings));

    // The masses are narrowed to single first, so the chances below belong to the rounded ship,
    // not to the search's doubles.
    AntiShip design;
    design.Drive = result.Drive;
    design.Weapon = single(result.Weapon);
    design.Shield = single(result.Shield);
    design.Cargo = 0.0f;
    const ReachedChances chances = reachedChances(enemy, own, request, design);
    lines.push_back("Defence: " + shortNumber(chances.defence, true) + " of the " +
                    shortNumber(chances.defenceNeeded) + " needed");
    lines.push_back("Ver_def: " + percent(request.Ver_def) + " asked, " +
                    percent(chances.Ver_defReached, true) + " reached (the whole fight)");
    lines.push_back("  per shot: " + percent(chances.perShotAsked) + " asked, " +
                    percent(chances.perShotReached, true) + " reached");
    lines.push_back("Ver_at: " + percent(request.Ver_at) + " asked, " +
                    percent(chances.Ver_atReached, true) + " reached");
    // Rounded down to agree with the verdict: -0.004 shows as -0.01 beside Unable, and 1.999 as
    // 1.99, short of the 2 that Spare needs.
    lines.push_back("Free mass: " + shortNumber(result.freeMass, true));
    if (result.verdict == Verdict::Unable) addReach(lines, enemy, own, settings, request, result);
    return lines;
}

}  // namespace af
