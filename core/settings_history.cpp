/*
 * Records visited places for back and forward navigation.
 */
#include "core/settings_history.h"

namespace quillet {

void SettingsHistory::push(const SettingsPlace& place)
{
    if (backStack.empty() || backStack.back() != place)
        backStack.push_back(place);
    if (backStack.size() > kLimit)
        backStack.erase(backStack.begin(), backStack.end() - std::ptrdiff_t(kLimit));
    // With this stack emptied, trimming the back stack alone keeps both within kLimit.
    forwardStack.clear();
}

} // namespace quillet
