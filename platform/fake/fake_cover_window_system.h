// The cover's window-system calls driven by hand: a test refuses the
// keyboard, types into the window that holds it and brings another
// program's window up over the cover.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/cover_window_system.h"

namespace quillet {

class FakeCoverWindowSystem final : public CoverWindowSystem {
public:
    Expected<Done, KeyboardGrabError> grabKeyboard(
        quintptr windowId, std::function<void(const KeyPress&)> onKey) override;
    void releaseKeyboard(quintptr windowId) override;
    bool holdsKeyboard(quintptr windowId) const override { return windowId != 0 && grabbed_ == windowId; }
    void setTakesInput(quintptr windowId, bool takes) override { takesInput[windowId] = takes; }
    void raise(quintptr windowId) override { raised.push_back(windowId); }
    WatchPtr watchStacking(std::function<std::vector<quintptr>()> ours, std::function<void()> onCovered) override;

    // Another program's window came up over ours: every stacking watch that
    // has a window on screen hears of it.
    void coverOurs();
    // A key typed while a window holds the keyboard; false when none does.
    bool type(const KeyPress& key);
    // The keyboard taken away (the window unmapped); nothing is told.
    void loseKeyboard() { grabbed_.reset(); }

    // Refuse every grab with this error.
    std::optional<KeyboardGrabError> refuseGrab;
    // Refuse stacking watches.
    bool refuseWatch = false;
    int grabs = 0;
    std::map<quintptr, bool> takesInput;
    std::vector<quintptr> raised;
    std::size_t stackingWatches() const { return watches_->size(); }
    std::optional<quintptr> grabbed() const { return grabbed_; }

private:
    struct Watcher {
        std::function<std::vector<quintptr>()> ours;
        std::function<void()> onCovered;
    };
    class Handle;
    std::optional<quintptr> grabbed_;
    std::function<void(const KeyPress&)> onKey_;
    std::shared_ptr<std::map<int, Watcher>> watches_ = std::make_shared<std::map<int, Watcher>>();
    int next_ = 0;
};

} // namespace quillet
