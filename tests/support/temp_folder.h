#pragma once
// A fresh folder that is the current directory for one test, removed after.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace af::test {

class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/antifleet-test-XXXXXX";
        folder_ = ::mkdtemp(name);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    static void put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // How many files and folders the current folder holds.
    static std::size_t entries() {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("."),
                                                      std::filesystem::directory_iterator()));
    }
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

}  // namespace af::test
