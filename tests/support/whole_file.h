#pragma once
// The bytes of a file a test wrote or a run left behind.

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace af::test {

// Throws when the file cannot be opened, so that a missing file fails the
// test instead of comparing as empty.
inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace af::test
