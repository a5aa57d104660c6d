// The whole-file replace with each of its system calls failing in turn, and
// with the targets that are more than a plain file: a write-protected one, a
// symbolic link, a hard link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "base/run_end.h"
#include "files/atomic_file.h"

namespace af {
namespace {

namespace fs = std::filesystem;
using test::InTempFolder;

// Which call fails, counted over every call the replace makes, and how.
struct Injection {
    int failAt = 0;  // 0: none fails
    int error = EIO;
    bool unnamedUnsupported = false;  // the file system has no O_TMPFILE
    std::vector<std::string> made;    // the calls in the order made
};
Injection injection;

bool fails(const char* call) {
    injection.made.push_back(call);
    if (static_cast<int>(injection.made.size()) != injection.failAt) return false;
    errno = injection.error;
    return true;
}

ReplaceCalls countedCalls() {
    ReplaceCalls calls{};
    calls.openUnnamed = [](const char* folder, unsigned mode) {
        if (fails("openUnnamed")) return -1;
        if (injection.unnamedUnsupported) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return systemReplaceCalls().openUnnamed(folder, mode);
    };
    calls.openNamed = [](char* name) {
        return fails("openNamed") ? -1 : systemReplaceCalls().openNamed(name);
    };
    calls.changeMode = [](int fd, unsigned mode) {
        return fails("changeMode") ? -1 : systemReplaceCalls().changeMode(fd, mode);
    };
    calls.write = [](int fd, const char* bytes, unsigned long size) -> long {
        return fails("write") ? -1 : systemReplaceCalls().write(fd, bytes, size);
    };
    calls.sync = [](int fd) { return fails("sync") ? -1 : systemReplaceCalls().sync(fd); };
    calls.close = [](int fd) {
        // A failed close still closes.
        const int result = systemReplaceCalls().close(fd);
        return fails("close") ? -1 : result;
    };
    calls.giveName = [](int fd, const char* name) {
        return fails("giveName") ? -1 : systemReplaceCalls().giveName(fd, name);
    };
    calls.rename = [](const char* from, const char* to) {
        return fails("rename") ? -1 : systemReplaceCalls().rename(from, to);
    };
    calls.openFolder = [](const char* folder) {
        return fails("openFolder") ? -1 : systemReplaceCalls().openFolder(folder);
    };
    return calls;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned modeOf(const std::string& path) {
    struct stat info = {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::vector<std::string> namesHere() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Where there is no /proc to name an unnamed file through (a chroot), the
// naming fails with ENOENT: the file is written again under a temporary
// name, and nothing but the new file is left.
TEST_F(InTempFolder, AnUnnamedFileThatCannotBeNamedIsWrittenNamed) {
    const mode_t mask = ::umask(022);
    put("FLEET.flt", "the older fleet");
    ::chmod("FLEET.flt", 0666);                   // a mode the umask would take bits of
    injection = Injection{5, ENOENT, false, {}};  // the fifth call: giveName
    replaceFile("FLEET.flt", "the newer fleet", countedCalls());
    ::umask(mask);
    const std::vector<std::string> calls = {"openUnnamed", "changeMode", "write",     "sync",
                                            "giveName",    "close",      "openNamed", "changeMode",
                                            "write",       "sync",       "close",     "rename",
                                            "openFolder",  "sync",       "close"};
    EXPECT_EQ(injection.made, calls);
    EXPECT_EQ(contentOf("FLEET.flt"), "the newer fleet");
    EXPECT_EQ(modeOf("FLEET.flt"), 0666u);
    EXPECT_EQ(namesHere(), std::vector<std::string>{"FLEET.flt"});
}

// Every call of the replace fails in turn, on a file system with unnamed
// files and on one without: the failure is told, and until the rename has
// happened the old file is as it was; never is a temporary file left, and
// a replace that succeeds keeps the old file's mode.
TEST_F(InTempFolder, EachCallOfTheReplaceFailingInTurn) {
    struct Case {
        const char* name;
        bool unnamedUnsupported;
        // The calls of an undisturbed replace, in order.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"unnamed file",
         false,
         {"openUnnamed", "changeMode", "write", "sync", "giveName", "close", "rename", "openFolder",
          "sync", "close"}},
        {"named file",
         true,
         {"openUnnamed", "openNamed", "changeMode", "write", "sync", "close", "rename",
          "openFolder", "sync", "close"}},
    };
    const mode_t mask = ::umask(022);
    const std::string newer = "the newer fleet";
    for (const Case& c : cases) {
        put("FLEET.flt", "the older fleet");
        // A mode the umask would take bits of: only a change of mode keeps it.
        ::chmod("FLEET.flt", 0666);
        injection = Injection{0, EIO, c.unnamedUnsupported, {}};
        replaceFile("FLEET.flt", newer, countedCalls());
        EXPECT_EQ(injection.made, c.calls) << c.name;
        EXPECT_EQ(contentOf("FLEET.flt"), newer) << c.name;
        EXPECT_EQ(modeOf("FLEET.flt"), 0666u) << c.name;
        EXPECT_EQ(namesHere(), std::vector<std::string>{"FLEET.flt"}) << c.name;

        const auto renamed = std::find(c.calls.begin(), c.calls.end(), "rename") - c.calls.begin();
        for (int at = 1; at <= static_cast<int>(c.calls.size()); ++at) {
            const std::string call = c.name + (": " + c.calls[at - 1]) + " #" + std::to_string(at);
            put("FLEET.flt", "the older fleet");
            ::chmod("FLEET.flt", 0666);
            injection = Injection{at, EIO, c.unnamedUnsupported, {}};
            // The folder's descriptor is closed after it was synced: a
            // failure to close it loses nothing.
            const bool lastClose = at == static_cast<int>(c.calls.size());
            try {
                replaceFile("FLEET.flt", newer, countedCalls());
                EXPECT_TRUE(lastClose) << call << ": the failure was not told";
            } catch (const FatalError& e) {
                EXPECT_FALSE(lastClose) << call;
                EXPECT_STREQ(e.what(), "Device I/O error") << call;
            }
            EXPECT_EQ(contentOf("FLEET.flt"), at <= renamed + 1 ? "the older fleet" : newer)
                << call;
            EXPECT_EQ(modeOf("FLEET.flt"), 0666u) << call;
            EXPECT_EQ(namesHere(), std::vector<std::string>{"FLEET.flt"}) << call;
        }
    }
    ::umask(mask);
}

// The targets that are more than a plain file in a folder of the runner's.
TEST_F(InTempFolder, LinksAreWrittenThroughAndAProtectedFileIsRefused) {
    fs::create_directory("real");
    put("real/fleet.flt", "older");
    fs::create_symlink("real/fleet.flt", "LINK.flt");
    replaceFile("LINK.flt", "through the link");
    EXPECT_TRUE(fs::is_symlink("LINK.flt"));
    EXPECT_EQ(contentOf("real/fleet.flt"), "through the link");
    EXPECT_EQ(namesHere(), (std::vector<std::string>{"LINK.flt", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator("real"), fs::directory_iterator()), 1);

    // A link to a file not there yet makes the file it names.
    fs::create_symlink("real/new.flt", "NEW.flt");
    replaceFile("NEW.flt", "new");
    EXPECT_TRUE(fs::is_symlink("NEW.flt"));
    EXPECT_EQ(contentOf("real/new.flt"), "new");

    // A hard link is a second name of the old file: the name written gets
    // the new file, the other keeps the old one whole.
    put("A.flt", "older");
    fs::create_hard_link("A.flt", "B.flt");
    replaceFile("A.flt", "newer");
    EXPECT_EQ(contentOf("A.flt"), "newer");
    EXPECT_EQ(contentOf("B.flt"), "older");

    // Root may write any file: the refusal is seen by other runners only.
    if (::geteuid() == 0) return;
    put("R.anf", "protected");
    ::chmod("R.anf", 0444);
    try {
        replaceFile("R.anf", "x");
        ADD_FAILURE() << "a write-protected file was replaced";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Path/File access error");
    }
    EXPECT_EQ(contentOf("R.anf"), "protected");
}

}  // namespace
}  // namespace af
