#pragma once
// The program's icon, drawn by the screen model itself: the main screen's
// bevelled frame around its 'clever' lamp, lit. The window shows it, and the
// build writes it as the desktop's PNG icons.

#include "platform/screen/png_writer.h"

namespace af {

// The sizes the window offers its window manager.
inline constexpr int windowIconSizes[] = {16, 32, 48, 64};

// The icon at size x size pixels (16 to 480), as colour numbers; at 16 the
// lamp is the main screen's own.
PngImage windowIcon(int size);

}  // namespace af
