/*
 * Keeps each listener in a map under its own number and returns a handle whose destruction removes
 * that entry. The map, not the handle, owns the listener.
 */
#include "platform/fake/fake_press_watch.h"

#include <vector>

namespace quillet {

class FakePressWatch::Running final : public Watch {
public:
    Running(std::weak_ptr<FakePressWatch*> owner, std::uint64_t id) : owner_(std::move(owner)), id_(id) {}
    ~Running() override
    {
        if (const auto owner = owner_.lock())
            (*owner)->watches_.erase(id_);
    }

private:
    std::weak_ptr<FakePressWatch*> owner_;
    std::uint64_t id_;
};

PressWatch::WatchPtr FakePressWatch::watchPresses(std::function<void(Press)> onPress)
{
    if (!available)
        return nullptr;
    const std::uint64_t id = ++next_;
    watches_[id] = std::move(onPress);
    return std::make_unique<Running>(self_, id);
}

void FakePressWatch::press(Press press)
{
    // A listener may end its own or another watch.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, onPress] : watches_)
        ids.push_back(id);
    // Each id is looked up again: if watch 1 ends watch 2, then 2 is skipped and 3 still hears the
    // press. A watch added meanwhile isn't in the list and misses this one.
    for (std::uint64_t id : ids) {
        const auto found = watches_.find(id);
        if (found == watches_.end())
            continue;
        // Runs from a copy, because a listener ending its own watch destroys the stored function.
        auto onPress = found->second;
        onPress(press);
    }
}

} // namespace quillet
