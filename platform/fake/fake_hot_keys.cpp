/*
 * Keeps grabs in a table under handles counted up from 1; pressing looks a combination up there
 * and runs its callback.
 */
#include "platform/fake/fake_hot_keys.h"

namespace quillet {

Expected<int, HotKeyError> FakeHotKeys::grab(HotKeyCombination combination, std::function<void()> onPress)
{
    // A refused grab is not counted and uses up no handle.
    if (failing)
        return unexpected(*failing);
    ++grabs;
    grabs_[++next_] = {combination, std::move(onPress)};
    return next_;
}

void FakeHotKeys::release(int handle)
{
    // Releasing an unknown or already released handle is not counted.
    if (grabs_.erase(handle) > 0)
        ++releases;
}

bool FakeHotKeys::press(HotKeyCombination combination)
{
    // A combination may be held twice; the lowest handle, the oldest grab, answers alone.
    for (auto& [handle, grab] : grabs_) {
        if (grab.combination == combination) {
            if (grab.onPress)
                grab.onPress();
            return true;
        }
    }
    return false;
}

std::vector<HotKeyCombination> FakeHotKeys::held() const
{
    std::vector<HotKeyCombination> out;
    for (const auto& [handle, grab] : grabs_)
        out.push_back(grab.combination);
    return out;
}

} // namespace quillet
