/*
 * Answers queries from hand-set values, counting each one, and passes reported changes to the
 * listener if there is one.
 */
#include "platform/fake/fake_fullscreen_watch.h"

namespace quillet {

bool FakeFullScreenWatch::isAvailable()
{
    ++availabilityQueries_;
    return available_;
}

std::optional<nlohmann::json> FakeFullScreenWatch::displaySpaces()
{
    ++readings_;
    return spaces_;
}

nlohmann::json FakeFullScreenWatch::spacesOf(const std::vector<std::pair<std::string, bool>>& displays)
{
    // Made an array explicitly, so that no displays gives an empty list and not a JSON null.
    auto list = nlohmann::json::array();
    for (const auto& [name, fullScreen] : displays)
        list.push_back({{"Display Identifier", name},
            {"Current Space", {{"type", fullScreen ? kFullScreenType : kOrdinaryType}}}});
    return list;
}

void FakeFullScreenWatch::change(Change change)
{
    if (onChange_)
        onChange_(change);
}

} // namespace quillet
