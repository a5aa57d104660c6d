#include "help/advanced_options.h"

#include <optional>

#include "base/number_forms.h"
#include "screen/main_screen.h"

namespace af {
namespace {

void drawItem(Display& display, const DesignSettings& settings, OptionItem item, Colour colour) {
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
    drawItem(display, settings, other, Colour::white);
    drawItem(display, settings, selected, Colour::yellow);
}

// Each pass draws before it applies its key, so a step shows on the pass
// after it; the loop follows at once.
void showAdvancedOptions(Program& program, Display& display) {
    DesignSettings& settings = program.settings;
    OptionItem selected = OptionItem::driveMass;
    clearMenuPanel(display);
    for (;;) {
        const Key key = display.pollKey().value_or(Key{});
        drawOptionItems(display, settings, selected);
        if (selected == OptionItem::driveMass)
            settings.driveMassLimit = driveMassLimitAfterKey(settings.driveMassLimit, key);
        else
            settings.minSpeedGain = minSpeedGainAfterKey(settings.minSpeedGain, key);
        selected = selectionAfterKey(selected, key);
        if (key.is(Key::enter.ch)) break;
    }
    redrawMenuPanel(display, settings.clever);
}

}  // namespace af
