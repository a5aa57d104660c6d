#pragma once
// Typed or pasted text, as the window and the browser deliver it in UTF-8,
// turned into the program's keys: one character key per code page 866
// character.

#include <string_view>
#include <vector>

#include "base/keys.h"

namespace af {

// Appends the characters of `utf8` as character keys; what code page 866
// cannot hold is left out (byte 0 would read as an extended key's marker).
void appendTextKeys(std::vector<Key>& keys, std::string_view utf8);

// Pasted text as the keys that type it: its characters, a TAB as Tab, and a
// line end (CR, LF or CR LF) as one Enter; other control bytes are dropped.
std::vector<Key> pastedKeys(std::string_view utf8);

}  // namespace af
