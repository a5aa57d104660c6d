#include "files/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/cp866.h"

namespace af {
namespace {

// lstat does not follow links, so a symbolic link whose target is absent still counts as existing.
bool exists(const std::string& path) {
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0;
}

// `name` (UTF-8) with its letters in lower case: Latin A-Z and the Cyrillic
// capitals of code page 866 (U+0400..U+042F: А-Я, Ё, Є, Ї, Ў), as the
// system's own case rules for code page 866 fold them.
std::string lowered(std::string_view name) {
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xD0 && i + 1 < out.size()) {
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x8F) {  // Ѐ..Џ -> ѐ..џ
                out[i] = static_cast<char>(0xD1);
                out[i + 1] = static_cast<char>(next + 0x10);
            } else if (next >= 0x90 && next <= 0x9F) {  // А..П -> а..п
                out[i + 1] = static_cast<char>(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xAF) {  // Р..Я -> р..я
                out[i] = static_cast<char>(0xD1);
                out[i + 1] = static_cast<char>(next - 0x20);
            }
            ++i;
        }
    }
    return out;
}

// The entry of `folder` whose name equals `component` regardless of case.
// When several do, the first in sorted order, so the choice is stable.
std::optional<std::string> matchInFolder(const std::string& folder, const std::string& component) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                            ::closedir);
    if (!dir) return std::nullopt;
    const std::string wanted = lowered(component);
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (lowered(entry->d_name) == wanted && (!best || *best > entry->d_name))
            best = entry->d_name;
    }
    return best;
}

// Empty parts are kept: "/a/b" gives "", "a" and "b", and the empty first part is what puts the
// leading slash back when the parts are joined.
std::vector<std::string> splitPath(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Resolves the first `count` components of `parts`. `missing`: the caller
// found that they do not exist as given, so where every component before the
// last is taken as given, the last is looked for in its folder at once.
std::optional<std::string> resolve(const std::vector<std::string>& parts, std::size_t count,
                                   bool missing = false) {
    std::string path;
    bool asGiven = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& part = parts[i];
        const std::string prefix = i == 0 ? "" : path + "/";
        if (part.empty() || part == "." || part == "..") {
            path = prefix + part;
            continue;
        }
        const bool knownMissing = missing && asGiven && i + 1 == count;
        if (!knownMissing && exists(prefix + part)) {
            path = prefix + part;
            continue;
        }
        // The folder that holds it: the current one for a relative name's
        // first component, the root for an absolute one's.
        auto match = matchInFolder(i == 0 ? "" : path.empty() ? "/" : path, part);
        if (!match) return std::nullopt;
        asGiven = asGiven && *match == part;
        path = prefix + *match;
    }
    return path;
}

}  // namespace

std::string findIgnoringCase(const std::string& cp866Name) {
    const std::string name = cp866ToUtf8(cp866Name);
    if (name.empty() || exists(name)) return name;
    const auto parts = splitPath(name);
    return resolve(parts, parts.size(), true).value_or(name);
}

std::string placeIgnoringCase(const std::string& cp866Name) {
    const std::string name = cp866ToUtf8(cp866Name);
    const auto parts = splitPath(name);
    // A full match means the file exists, perhaps in another case, and its path on disk is the one
    // to replace.
    if (auto whole = resolve(parts, parts.size())) return *whole;
    if (parts.size() < 2) return name;
    // Only the last component may be new. With a folder "data" on disk, "DATA/NEW.flt" becomes
    // "data/NEW.flt": the folder as it is spelled there, the file as given.
    auto folder = resolve(parts, parts.size() - 1);
    if (!folder) return name;
    return *folder + "/" + parts.back();
}

}  // namespace af
