// Works out the terminal view's art of the screens every run starts with, at
// build time, into a C++ table (platform/launch/prepared_screens.h): the
// editor's first screen and the help's first page, as a run presents them.
// The run is the program's own, from the start to Alt+H, on a presenter
// that keeps what it is shown.
//
//     prepared_screens OUTPUT.cpp

#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/model.h"
#include "platform/screen/graphics_display.h"
#include "platform/terminal/screen_art_cache.h"
#include "shell/command_line.h"
#include "shell/start_up.h"

namespace {

// Keys one at a time, each once the screen has been presented and waits
// for it, as a person types; then input ends.
class Recorder final : public af::Presenter {
public:
    explicit Recorder(std::deque<af::Key> keys) : keys_(std::move(keys)) {}

    void present(const af::ScreenModel& screen) override {
        if (wanted_) screens.push_back(screen);
        wanted_ = false;
    }
    af::KeyRead readKey(af::KeyWait wait) override {
        if (wait == af::KeyWait::none) return {af::KeyReadStatus::none, {}};
        if (keys_.empty()) return {af::KeyReadStatus::ended, {}};
        const af::Key key = keys_.front();
        keys_.pop_front();
        wanted_ = true;
        return {af::KeyReadStatus::key, key};
    }
    void notify(std::string_view) override {}
    // As the terminal view does: it shows a cursor of its own.
    bool showTypingCursor(std::optional<af::CellPosition>) override { return true; }

    // The first screen presented, and the first after each key.
    std::vector<af::ScreenModel> screens;

private:
    std::deque<af::Key> keys_;
    bool wanted_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prepared_screens OUTPUT.cpp\n");
        return 2;
    }
    auto recorder = std::make_unique<Recorder>(std::deque<af::Key>{af::Key::altH});
    Recorder& shown = *recorder;
    {
        af::GraphicsDisplay display(std::move(recorder));
        af::Program program;
        af::runProgram(program, display, af::CommandLine{}, af::fleetEditorStage(true));
        // The recorder goes with the display: its screens are taken first.
        std::vector<af::ScreenModel> screens = std::move(shown.screens);
        if (screens.size() < 2) {
            std::fprintf(stderr, "prepared_screens: the run presented %zu screens, not 2\n",
                         screens.size());
            return 1;
        }
        const char* names[] = {"editorStart", "helpStart"};
        std::string out =
            "// Made by tools/prepared_screens.cpp when the program was built.\n"
            "#include \"platform/launch/prepared_screens.h\"\n\n"
            "namespace af {\nnamespace {\n\n";
        std::string table;
        for (std::size_t s = 0; s < 2; ++s) {
            af::ScreenArtCache cache;
            af::updateCachedArt(cache, screens[s], af::CellSet().set());
            out += std::string("constexpr CellArt ") + names[s] + "[cellCount] = {\n";
            for (const af::CellArt& art : cache.current->art) {
                char cell[48];
                std::snprintf(cell, sizeof cell, "{char32_t{0x%X}, %u},\n",
                              static_cast<unsigned>(art.character), art.colour);
                out += cell;
            }
            out += "};\n\n";
            char entry[96];
            std::snprintf(entry, sizeof entry,
                          "    {0x%016llXu, std::span<const CellArt, cellCount>(%s)},\n",
                          static_cast<unsigned long long>(cache.hash), names[s]);
            table += entry;
        }
        out += "constexpr PreparedScreen screens[] = {\n" + table + "};\n\n}  // namespace\n\n";
        out +=
            "std::span<const PreparedScreen> preparedScreens() {\n    return screens;\n}\n\n"
            "}  // namespace af\n";
        std::ofstream file(argv[1], std::ios::binary);
        file << out;
        if (!file.flush()) {
            std::fprintf(stderr, "prepared_screens: cannot write %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
