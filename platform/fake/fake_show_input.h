// Show input driven by hand: a test clicks, scrolls, types and switches
// desktops by calling these.
#pragma once

#include <map>

#include "platform/show_input.h"

namespace quillet {

// Lets a caller send input events to the watches it has handed out. Each kind of watch has its own
// table of callbacks, and a handle's life decides how long its entry stays there. Clicks and
// scrolls both go out as presses, told apart by the first field.
class FakeShowInput final : public ShowInput {
public:
    WatchPtr watchPresses(std::function<void(const Press&)> onPress) override;
    WatchPtr watchKeys(std::function<void()> onKey) override;
    WatchPtr watchDesktop(std::function<void()> onChange) override;

    void click(double x, double y) { press({false, x, y}); }
    void scroll(double x = 0, double y = 0) { press({true, x, y}); }
    void press(const Press& press);
    void key();
    void desktopChanged();

    // Watches alive now.
    std::size_t pressWatches() const { return presses_->size(); }
    std::size_t keyWatches() const { return keys_->size(); }
    std::size_t desktopWatches() const { return desktops_->size(); }
    // Refuse every new watch.
    bool refusing = false;

private:
    template <class F>
    using Table = std::shared_ptr<std::map<int, F>>;
    // The body is in the source file, next to its callers, so a call from elsewhere would have no
    // definition to use.
    template <class F>
    WatchPtr add(const Table<F>& table, F callback);

    // The tables are shared pointers so that handles can refer to them weakly and notice when they
    // are gone.
    Table<std::function<void(const Press&)>> presses_ = std::make_shared<std::map<int, std::function<void(const Press&)>>>();
    Table<std::function<void()>> keys_ = std::make_shared<std::map<int, std::function<void()>>>();
    Table<std::function<void()>> desktops_ = std::make_shared<std::map<int, std::function<void()>>>();
    int next_ = 0;
};

} // namespace quillet
