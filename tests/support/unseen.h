#pragma once
// A presenter for tests that only draw: nothing is shown and no key comes.

#include <memory>
#include <string_view>

#include "platform/screen/graphics_display.h"

namespace af::test {

class Unseen final : public Presenter {
public:
    void present(const ScreenModel&) override {}
    KeyRead readKey(KeyWait) override { return {KeyReadStatus::ended, {}}; }
    void notify(std::string_view) override {}
};

inline std::unique_ptr<Presenter> unseen() {
    return std::make_unique<Unseen>();
}

}  // namespace af::test
