/*
 * Plays the window system with one keyboard grab at a time and a shared table of stacking watches.
 * A successful grab stores the window and callback that typed keys go to, while each watch stays
 * in the table until its handle is destroyed.
 */
#include "platform/fake/fake_cover_window_system.h"

namespace quillet {

class FakeCoverWindowSystem::Handle final : public CoverWindowSystem::Watch {
public:
    Handle(std::weak_ptr<std::map<int, Watcher>> table, int id) : table_(std::move(table)), id_(id) {}
    ~Handle() override
    {
        // The weak pointer lets a handle outlive the fake, whose table is then already gone.
        if (auto table = table_.lock())
            table->erase(id_);
    }

private:
    std::weak_ptr<std::map<int, Watcher>> table_;
    int id_;
};

Expected<Done, KeyboardGrabError> FakeCoverWindowSystem::grabKeyboard(
    quintptr windowId, std::function<void(const KeyPress&)> onKey)
{
    // Counted before the checks, so refused grabs are included.
    ++grabs;
    if (refuseGrab)
        return unexpected(*refuseGrab);
    if (windowId == 0)
        return unexpected(KeyboardGrabError::notViewable);
    grabbed_ = windowId;
    onKey_ = std::move(onKey);
    return Done {};
}

void FakeCoverWindowSystem::releaseKeyboard(quintptr windowId)
{
    // A late release from a window that has lost the grab must not take it from the new holder.
    if (grabbed_ != windowId)
        return;
    grabbed_.reset();
    onKey_ = nullptr;
}

CoverWindowSystem::WatchPtr FakeCoverWindowSystem::watchStacking(
    std::function<std::vector<quintptr>()> ours, std::function<void()> onCovered)
{
    if (refuseWatch)
        return nullptr;
    const int id = ++next_;
    (*watches_)[id] = Watcher {std::move(ours), std::move(onCovered)};
    return std::make_unique<Handle>(watches_, id);
}

void FakeCoverWindowSystem::coverOurs()
{
    // Walks a copy because a callback may add or drop watches; the count check skips those dropped
    // by an earlier callback.
    const auto watchers = *watches_;
    for (const auto& [id, watcher] : watchers)
        if (watches_->count(id) && !watcher.ours().empty())
            watcher.onCovered();
}

bool FakeCoverWindowSystem::type(const KeyPress& key)
{
    if (!grabbed_ || !onKey_)
        return false;
    // Copied because the callback may release the keyboard, which clears onKey_.
    auto onKey = onKey_;
    onKey(key);
    return true;
}

} // namespace quillet
