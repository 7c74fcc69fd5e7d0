// Presses made by hand; watching only while `available`.
#pragma once

#include <cstdint>
#include <map>

#include "platform/press_watch.h"

namespace quillet {

class FakePressWatch final : public PressWatch {
public:
    bool available = true;

    WatchPtr watchPresses(std::function<void(Press)> onPress) override;
    // Every watch running now hears it at once.
    void press(Press press);
    std::size_t watching() const { return watches_.size(); }

private:
    class Running;
    std::map<std::uint64_t, std::function<void(Press)>> watches_;
    std::uint64_t next_ = 0;
    // Ends with the fake, so a watch that outlives it does nothing.
    std::shared_ptr<FakePressWatch*> self_ = std::make_shared<FakePressWatch*>(this);
};

} // namespace quillet
