#include "help/option_steps.h"

namespace af {

OptionItem selectionAfterKey(OptionItem selected, Key key) {
    // With two items next and previous are the same item.
    if (key.is(Scan::down) || key.is(Scan::up))
        return selected == OptionItem::driveMass ? OptionItem::speed : OptionItem::driveMass;
    return selected;
}

float driveMassLimitAfterKey(float driveMassLimit, Key key) {
    if (key.is(Scan::pgUp)) driveMassLimit += 1.0f;
    if (key.is(Scan::pgDn)) driveMassLimit -= 1.0f;
    if (driveMassLimit < 0.0f) driveMassLimit = 0.0f;
    if (driveMassLimit > 100.0f) driveMassLimit -= 1.0f;
    return driveMassLimit;
}

float minSpeedGainAfterKey(float minSpeedGain, Key key) {
    // The step is a float constant and every sum is rounded to float. Summed
    // in double, the PgDn run would end at 0.995 (shown 0.005) instead of
    // just below 1 (shown 0.000); even one step done in double and rounded
    // back takes the top step off to a different float.
    constexpr float step = 0.005f;
    if (key.is(Scan::pgUp)) minSpeedGain -= step;
    if (key.is(Scan::pgDn)) minSpeedGain += step;
    if (minSpeedGain < 0.0f) minSpeedGain = 0.0f;
    if (minSpeedGain >= 1.0f) minSpeedGain -= step;
    return minSpeedGain;
}

}  // namespace af
