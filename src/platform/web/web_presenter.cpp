#include "platform/web/web_presenter.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/browser_keys.h"
#include "platform/web/canvas_picture.h"
#include "platform/web/page_calls.h"

// The page's side. A key is waited for on a promise that the page resolves
// from its key events, so that between keys the tab runs no code at all.
// clang-format off
EM_JS(void, pagePut, (const std::uint8_t* rgba, int x, int y, int width, int height), {
    Module.page.put(rgba, x, y, width, height);
});
EM_JS(void, pageCaret, (int row, int column), { Module.page.caret(row, column); });
EM_JS(int, pageStoreChanged, (), { return Module.page.storeChanged() ? 1 : 0; });
EM_ASYNC_JS(void, pageSyncStore, (), { await Module.page.syncStore(); });
EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(int, pageWaitKey, (), { return await Module.page.waitKey(); });
EM_JS(void, pageHoldClose, (int hold), { Module.page.holdClose(hold !== 0); });
EM_JS(void, pageNotify, (const char* message), { Module.page.notify(UTF8ToString(message)); });
EM_JS(void, pageRunEnded, (int status, const char* message), {
    Module.page.runEnded(status, UTF8ToString(message));
});
// clang-format on

namespace af {
namespace {

// What pageTakeKey and pageWaitKey give besides a packed key.
constexpr int noKey = -1;
constexpr int inputEnded = -2;

class WebPresenter final : public Presenter {
public:
    WebPresenter() : rgba_(canvasBytes) {}
    WebPresenter(const WebPresenter&) = delete;
    WebPresenter& operator=(const WebPresenter&) = delete;
    ~WebPresenter() override { showPicture(); }

    // The changed boxes are painted here and put on the canvas just before
    // the next read of a key, after the store holds every file written
    // before: a frame that reports a save shows only once the save is kept.
    void present(const ScreenModel& screen) override {
        for (const PixelBox& box : changedBoxes(screen.dirty)) {
            paintRgba(screen, box, rgba_);
            pending_.push_back(box);
        }
    }

    KeyRead readKey(KeyWait wait) override {
        if (pageStoreChanged()) pageSyncStore();
        showPicture();
        const int read = wait == KeyWait::forKey ? pageWaitKey() : pageTakeKey();
        if (read == inputEnded) return {KeyReadStatus::ended, {}};
        if (read == noKey) return {KeyReadStatus::none, {}};
        return {KeyReadStatus::key, unpackKey(read)};
    }

    void notify(std::string_view message) override { pageNotify(std::string(message).c_str()); }

    // The page asks before it is left or another fleet is opened while a
    // fleet typed in would be lost, as the window's close is one more Alt+Q.
    void closeAsAltQ(bool hold) override {
        if (hold != holdClose_) pageHoldClose(hold ? 1 : 0);
        holdClose_ = hold;
    }

    // The caret is the page's, over the canvas: no part of the picture, nor
    // of a screenshot. It moves with the frame it belongs to.
    bool showTypingCursor(std::optional<CellPosition> at) override {
        typing_ = at;
        caretMoved_ = true;
        return true;
    }

private:
    void showPicture() {
        for (const PixelBox& box : pending_)
            pagePut(rgba_.data(), box.x, box.y, box.width, box.height);
        pending_.clear();
        if (caretMoved_) pageCaret(typing_ ? typing_->row : 0, typing_ ? typing_->column : 0);
        caretMoved_ = false;
    }

    std::vector<std::uint8_t> rgba_;
    std::vector<PixelBox> pending_;
    std::optional<CellPosition> typing_;  // where the next typed character goes
    bool caretMoved_ = false;
    bool holdClose_ = false;
};

// Packs up to `room` keys into `out`; how many there were.
int packKeys(const std::vector<Key>& keys, int* out, int room) {
    int count = 0;
    for (const Key key : keys)
        if (count < room) out[count++] = packKey(key);
    return count;
}

}  // namespace

std::unique_ptr<Presenter> makeWebPresenter() {
    return std::make_unique<WebPresenter>();
}

std::unique_ptr<Display> makeWebDisplay() {
    return std::make_unique<GraphicsDisplay>(makeWebPresenter());
}

void reportRunEnd(int status, std::string_view message) {
    pageRunEnded(status, std::string(message).c_str());
}

}  // namespace af

extern "C" {

EMSCRIPTEN_KEEPALIVE int antifleet_key_down(const char* code, const char* key, int modifiers,
                                            int* out, int room) {
    return af::packKeys(af::browserKeyDown({code, key, modifiers}), out, room);
}

EMSCRIPTEN_KEEPALIVE int antifleet_text(const char* utf8, int* out, int room) {
    return af::packKeys(af::browserText(utf8), out, room);
}
}
