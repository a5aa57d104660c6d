#pragma once
// The graphics screen in a browser tab: the picture on the page's canvas,
// keys from its keyboard events and buttons, the current folder a store the
// browser keeps. The page's script (web/page.js) holds the other side of
// each call.

#include <memory>
#include <string_view>

#include "platform/screen/graphics_display.h"

namespace af {

std::unique_ptr<Presenter> makeWebPresenter();

// The graphics display on that presenter, its screenshots in the current
// folder.
std::unique_ptr<Display> makeWebDisplay();

// Tells the page that the run is over, with the message of a fatal stop
// (empty after an ordinary end), so that it can offer a new run.
void reportRunEnd(int status, std::string_view message);

}  // namespace af
