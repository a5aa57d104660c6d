#include "help/advanced_options.h"

#include "shell/number_forms.h"

namespace af {
namespace {

void drawItem(Display& display, const DesignSettings& settings, OptionItem item, int colour) {
    const bool driveMass = item == OptionItem::driveMass;
    const int captionRow = driveMass ? 13 : 15;
    display.setColour(colour);
    display.moveCursor(captionRow, 2);
    display.writeLine(driveMass ? "Drive mass" : "'Clever' Speed");
    display.moveCursor(captionRow + 1, 2);
    display.writeLine(optionValueRow(item, settings));
}

}  // namespace

std::string optionValueRow(OptionItem item, const DesignSettings& settings) {
    if (item == OptionItem::driveMass)
        return "limit=" + formatUsing("###", settings.driveMassLimit) + "%";
    // The difference is taken in single precision like the setting itself.
    const float speedLimit = 1.0f - settings.minSpeedGain;
    return "limit=" + formatUsing("###.###", speedLimit);
}

void drawOptionItems(Display& display, const DesignSettings& settings, OptionItem selected) {
    // The selected item is drawn last, so yellow is what stays on the screen.
    const OptionItem other =
        selected == OptionItem::driveMass ? OptionItem::speed : OptionItem::driveMass;
    drawItem(display, settings, other, 15);
    drawItem(display, settings, selected, 14);
}

}  // namespace af
