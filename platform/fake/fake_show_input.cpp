/*
 * Runs three kinds of watch through the same templates. Adding one stores its callback under a new
 * id and returns a handle that erases it when destroyed; sending an event calls what is in the
 * matching table.
 */
#include "platform/fake/fake_show_input.h"

#include <vector>

namespace quillet {

namespace {

// Holds the table weakly, so a handle that outlives the table finds nothing to erase and does
// nothing.
template <class F>
class TableWatch final : public ShowInput::Watch {
public:
    TableWatch(std::weak_ptr<std::map<int, F>> table, int id) : table_(std::move(table)), id_(id) {}
    ~TableWatch() override
    {
        if (auto table = table_.lock())
            table->erase(id_);
    }

private:
    std::weak_ptr<std::map<int, F>> table_;
    int id_;
};

// Callbacks may drop watches, so they run from a copy.
template <class F, class... Args>
void callAll(const std::shared_ptr<std::map<int, F>>& table, Args&&... args)
{
    // A callback dropped during the round still runs: if the first drops the second, the second
    // hears this event but not the next.
    std::vector<F> callbacks;
    for (const auto& [id, callback] : *table)
        callbacks.push_back(callback);
    // The arguments are passed on as they are, not forwarded, because each callback needs them
    // intact.
    for (const auto& callback : callbacks)
        callback(args...);
}

} // namespace

template <class F>
ShowInput::WatchPtr FakeShowInput::add(const Table<F>& table, F callback)
{
    if (refusing)
        return nullptr;
    // The ids are shared by the three tables, and a refused watch uses none.
    const int id = ++next_;
    (*table)[id] = std::move(callback);
    return std::make_unique<TableWatch<F>>(table, id);
}

ShowInput::WatchPtr FakeShowInput::watchPresses(std::function<void(const Press&)> onPress)
{
    return add(presses_, std::move(onPress));
}

ShowInput::WatchPtr FakeShowInput::watchKeys(std::function<void()> onKey) { return add(keys_, std::move(onKey)); }

ShowInput::WatchPtr FakeShowInput::watchDesktop(std::function<void()> onChange)
{
    return add(desktops_, std::move(onChange));
}

void FakeShowInput::press(const Press& press) { callAll(presses_, press); }
void FakeShowInput::key() { callAll(keys_); }
void FakeShowInput::desktopChanged() { callAll(desktops_); }

} // namespace quillet
