#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/temp_folder.h"
#include "../support/whole_file.h"
#include "base/cp866.h"
#include "base/run_end.h"
#include "files/atomic_file.h"
#include "files/file_lookup.h"
#include "files/readable_file.h"

namespace af {
namespace {

namespace fs = std::filesystem;

using InTempFolder = test::InTempFolder;

TEST_F(InTempFolder, FindsNamesRegardlessOfCase) {
    fs::create_directory("Fleets");
    put("Fleets/fleet.flt", "x");
    put("forecast.txt", "y");
    struct Case {
        const char* asked;
        const char* found;
    };
    const Case cases[] = {
        {"FLEETS/FLEET.FLT", "Fleets/fleet.flt"},     {"fleets/Fleet.Flt", "Fleets/fleet.flt"},
        {"Fleets/fleet.flt", "Fleets/fleet.flt"},     {"FORECAST.TXT", "forecast.txt"},
        {"./FORECAST.TXT", "./forecast.txt"},         {"MISSING.FLT", "MISSING.FLT"},
        {"NOFOLDER/FLEET.FLT", "NOFOLDER/FLEET.FLT"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(findIgnoringCase(c.asked), c.found) << c.asked;

    EXPECT_EQ(placeIgnoringCase("FLEETS/RESULT.anf"), "Fleets/RESULT.anf");
    EXPECT_EQ(placeIgnoringCase("RESULT.anf"), "RESULT.anf");
    EXPECT_EQ(placeIgnoringCase("NONE/RESULT.anf"), "NONE/RESULT.anf");
    // A file whose name differs only in case is the one replaced.
    EXPECT_EQ(placeIgnoringCase("FLEETS/FLEET.flt"), "Fleets/fleet.flt");
    EXPECT_EQ(placeIgnoringCase("Forecast.TXT"), "forecast.txt");

    // An absolute name is matched from the root, not from the current
    // folder (which holds no folder of its first component's name).
    std::string upper = fs::current_path().string();
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const std::string here = fs::current_path().string();
    EXPECT_EQ(findIgnoringCase(upper + "/FLEETS/FLEET.FLT"), here + "/Fleets/fleet.flt");
    EXPECT_EQ(placeIgnoringCase(upper + "/FLEETS/NEW.ANF"), here + "/Fleets/NEW.ANF");
    EXPECT_EQ(findIgnoringCase("/"), "/");
}

// Names are code page 866 inside and UTF-8 on disk.
TEST_F(InTempFolder, CodePage866NamesAreUtf8OnDisk) {
    put("флот.flt", "x");
    EXPECT_EQ(findIgnoringCase(cp866("флот.flt")), "флот.flt");
    EXPECT_EQ(findIgnoringCase(cp866("флот.FLT")), "флот.flt");
    EXPECT_EQ(placeIgnoringCase(cp866("итоги.anf")), "итоги.anf");

    // Cyrillic letters match regardless of case too, Ё and Ў with them;
    // other characters of the code page stay themselves.
    put("Флот Ёж.flt", "x");
    put("ўзбек.flt", "x");
    put("№1.flt", "x");
    const char* const cases[][2] = {
        {"ФЛОТ ЁЖ.FLT", "Флот Ёж.flt"}, {"флот ёж.flt", "Флот Ёж.flt"}, {"ЎЗБЕК.FLT", "ўзбек.flt"},
        {"№1.FLT", "№1.flt"},           {"ПЛОТ ЁЖ.FLT", "ПЛОТ ЁЖ.FLT"},
    };
    for (const auto& c : cases) EXPECT_EQ(findIgnoringCase(cp866(c[0])), c[1]) << c[0];
}

TEST_F(InTempFolder, ReplaceFileWritesWholeAndReplaces) {
    // The old contents are longer than the new, so writing over them without cutting the file
    // would leave a tail behind "new".
    put("result.anf", "old contents that are longer");
    replaceFile("result.anf", "new");
    EXPECT_EQ(test::readWholeFile("result.anf"), "new");
    // A name that is only an extension, and empty contents, still make a file.
    replaceFile(".anf", "");
    EXPECT_EQ(test::readWholeFile(".anf"), "");
    // Nothing but the two files is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

TEST_F(InTempFolder, FailuresCarryTheMessageAndLeaveNothing) {
    struct Case {
        const char* path;
        const char* message;
    };
    // These run before "folder" is created. "folder/" is therefore refused for having no file name
    // after the slash, and "missing/result.anf" for its absent folder.
    const Case writes[] = {
        {"missing/result.anf", "Path not found"},
        {"", "Bad file name"},
        {"folder/", "Bad file name"},
    };
    for (const Case& c : writes) {
        try {
            replaceFile(c.path, "x");
            ADD_FAILURE() << c.path << " was written";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.path;
        }
    }
    // Created only now, for the last of the reads, and the single entry that the count at the end
    // expects.
    fs::create_directory("folder");
    const Case reads[] = {
        {"absent.flt", "File not found"},
        {"missing/fleet.flt", "Path not found"},
        {"", "Bad file name or number"},
        {"folder", "Path/File access error"},
    };
    for (const Case& c : reads) {
        try {
            // Opening happens in the constructor, so a refused path throws here and ADD_FAILURE is
            // not reached.
            const ReadableFile file(c.path);
            ADD_FAILURE() << c.path << " was opened";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.path;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Replaced by root (a run under sudo), a user's file stays the user's: they
// can still write the next result.
TEST_F(InTempFolder, AReplacedFileKeepsItsOwnerWhereTheRunnerMayGiveIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file another owner";
    put("result.anf", "old");
    ASSERT_EQ(::chown("result.anf", 65534, 65534), 0);
    ASSERT_EQ(::chmod("result.anf", 0640), 0);
    replaceFile("result.anf", "new");
    struct stat info = {};
    ASSERT_EQ(::stat("result.anf", &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(test::readWholeFile("result.anf"), "new");
}

// What is no file (a pipe, a device, a folder), also behind a link, is not
// replaced by one: a link in the folder must not make the run rename a file
// over a system's device.
TEST_F(InTempFolder, WhatIsNoFileIsNotReplaced) {
    ASSERT_EQ(::mkfifo("pipe.anf", 0644), 0);
    fs::create_symlink("pipe.anf", "link.anf");
    fs::create_directory("folder.anf");
    for (const char* path : {"pipe.anf", "link.anf", "folder.anf"}) {
        try {
            replaceFile(path, "x");
            ADD_FAILURE() << path << " was written";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "Path/File access error") << path;
        }
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status("pipe.anf")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("link.anf")));
    EXPECT_TRUE(fs::is_directory("folder.anf"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
}

// The temporary file's name must not be what limits the target's.
TEST_F(InTempFolder, AnyNameTheSystemTakesIsWritten) {
    struct Case {
        std::size_t length;
        const char* message;  // nullptr: written
    };
    // 255 bytes is the usual limit for one name on Linux. A temporary name 15 bytes longer than
    // its target would still fit for 240 and fail for 241, and one 8 bytes longer would fit for
    // 247 and fail for 255.
    const Case cases[] = {
        {240, nullptr}, {241, nullptr}, {247, nullptr}, {255, nullptr}, {256, "Bad file name"},
    };
    for (const Case& c : cases) {
        const std::string name(c.length, 'n');
        try {
            replaceFile(name, "x");
            EXPECT_EQ(c.message, nullptr) << c.length << " bytes were written";
            EXPECT_EQ(test::readWholeFile(name), "x") << c.length;
            // Removed so that the count below is 0 after a success as well as after a failure, and
            // the next length starts in an empty folder.
            fs::remove(name);
        } catch (const FatalError& e) {
            ASSERT_NE(c.message, nullptr) << c.length << ": " << e.what();
            EXPECT_STREQ(e.what(), c.message) << c.length;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 0)
            << c.length;
    }
}

TEST_F(InTempFolder, ANewFileGetsTheUsualMode) {
    // With a mask of 022 the usual 0666 of a new file becomes 0644. The mask belongs to the whole
    // process, so the old one is put back before the checks, where a failed ASSERT would leave the
    // test.
    const mode_t mask = ::umask(022);
    replaceFile("result.anf", "x");
    ::umask(mask);
    struct stat info = {};
    ASSERT_EQ(::stat("result.anf", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace af
