#pragma once
// The terminal view's art of the screens every run starts with (the
// editor's first screen, the help's first page), worked out when the
// program was built (tools/prepared_screens.cpp), so that the first frame
// and the first Alt+H cost a look-up instead of the whole screen's art.

#include <span>

#include "platform/terminal/screen_art_cache.h"

namespace af {

std::span<const PreparedScreen> preparedScreens();

}  // namespace af
