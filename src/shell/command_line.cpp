#include "shell/command_line.h"

#include "base/cp866.h"

namespace af {
namespace {

constexpr std::string_view editOption = "--edit";

}  // namespace

CommandLine splitCommandLine(std::string_view tail) {
    // Only the space character counts as a space here; a tab is ordinary.
    const auto first = tail.find_first_not_of(' ');
    CommandLine result;
    if (first == std::string_view::npos) return result;
    const auto last = tail.find_last_not_of(' ');
    const std::string_view trimmed = tail.substr(first, last - first + 1);

    // "--edit" and exactly one word; any other line that starts with it is
    // rejected like every line the two-word form cannot take.
    bool badEdit = false;
    if (trimmed.starts_with(editOption) &&
        (trimmed.size() == editOption.size() || trimmed[editOption.size()] == ' ')) {
        const std::string_view rest = trimmed.substr(editOption.size());
        const auto name = rest.find_first_not_of(' ');
        if (name != std::string_view::npos && rest.find(' ', name) == std::string_view::npos) {
            result.editFileName = std::string(rest.substr(name));
            return result;
        }
        badEdit = true;
    }

    result.commandLine = std::string(trimmed);
    for (char& c : result.commandLine)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    const std::string& line = result.commandLine;
    const auto space = line.rfind(' ');
    if (space == std::string::npos) {
        // Without a space the first word counts as empty.
        result.resultName = line;
    } else {
        result.fleetFileName = line.substr(0, space);
        result.resultName = line.substr(space + 1);
    }
    result.rejected = badEdit || result.fleetFileName.empty() || result.fleetFileName.size() > 12 ||
                      result.resultName.empty() || result.resultName.size() > 8;
    return result;
}

CommandLine readCommandLine(int argc, const char* const* argv) {
    std::string tail;
    bool exact = true;
    for (int i = 1; i < argc; ++i) {
        const Cp866Text word = utf8ToCp866(argv[i]);
        exact = exact && word.exact;
        if (i > 1) tail += ' ';
        tail += word.bytes;
    }
    CommandLine words = splitCommandLine(tail);
    words.badName = !exact;
    return words;
}

}  // namespace af
