#pragma once
// Keys in test failure messages.

#include <ostream>

#include "base/keys.h"

namespace af {

inline void PrintTo(const Key& key, std::ostream* os) {
    if (key.extended())
        *os << "scan " << static_cast<int>(key.scan);
    else
        *os << "char " << static_cast<int>(key.ch);
}

}  // namespace af
