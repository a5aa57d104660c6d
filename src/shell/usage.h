#pragma once

#include <string_view>

namespace af {

// What `antifleet --help` prints.
std::string_view usageText();

}  // namespace af
