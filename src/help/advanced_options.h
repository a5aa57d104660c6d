#pragma once
// Drawing of the two items of the advanced options dialog in the menu panel.

#include <string>

#include "fleet/model.h"
#include "help/option_steps.h"
#include "shell/display.h"

namespace af {

// The value row of an item: "limit=" and the drive mass percentage with "%",
// or the 'Clever' speed limit 1 - minSpeedGain.
std::string optionValueRow(OptionItem item, const DesignSettings& settings);

// Both items, caption and value row each: drive mass on rows 13-14, speed on
// rows 15-16, from column 2; the unselected item in white, the selected one
// in yellow.
void drawOptionItems(Display& display, const DesignSettings& settings, OptionItem selected);

}  // namespace af
