#pragma once
// A fresh folder for a test, removed with all it holds however the test
// ends: a failed ASSERT returns through its destructor too.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace af::test {

struct TempFolder {
    std::filesystem::path path;

    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "antifleet-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path = pattern;
    }
    ~TempFolder() {
        std::error_code failed;
        std::filesystem::remove_all(path, failed);
        EXPECT_FALSE(failed) << path << " left behind: " << failed.message();
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// A fixture whose tests run in a fresh folder as the current directory.
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path);
    }
    void TearDown() override { std::filesystem::current_path(previous_); }
    static void put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // How many files and folders the current folder holds.
    static std::size_t entries() {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("."),
                                                      std::filesystem::directory_iterator()));
    }
    TempFolder folder_;
    std::filesystem::path previous_;
};

}  // namespace af::test
