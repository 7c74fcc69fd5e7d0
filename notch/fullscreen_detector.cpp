/*
 * Joins two ways of naming a display: the watch's list uses strings, the caller uses numeric IDs,
 * and the screen's name links them. fullScreenDisplays() collects the marked names from the list,
 * then looks up the name of each display it was asked about. Names are upper-cased on both sides,
 * so case does not matter. A missing watch, list or screen name leaves displays out of the answer
 * and raises no error.
 */
#include "notch/fullscreen_detector.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace quillet {

namespace {

constexpr const char* kMain = "Main";

std::string upper(std::string text)
{
    // Taken as unsigned char because std::toupper is undefined for negative values, which a plain
    // char outside ASCII can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

FullScreenSpaces::FullScreenSpaces(std::shared_ptr<FullScreenWatch> watch, std::shared_ptr<const Screens> screens)
    : watch_(std::move(watch))
    , screens_(std::move(screens))
{
}

bool FullScreenSpaces::available()
{
    // Asked once and kept, so a watch that becomes available later is not noticed.
    if (!available_) {
        // A null watch counts as not available, which is why fullScreenDisplays() can use watch_
        // without a check of its own.
        available_ = watch_ && watch_->isAvailable();
        if (!*available_)
            qCInfo(Log::app()).noquote() << QStringLiteral("Spaces list not available: full-screen hiding is off");
    }
    return *available_;
}

std::set<std::string> FullScreenSpaces::fullScreenDisplayUUIDs(const nlohmann::json& list,
    const std::optional<std::string>& mainDisplayUUID)
{
    std::set<std::string> out;
    if (!list.is_array())
        return out;
    for (const auto& entry : list) {
        if (!entry.is_object())
            continue;
        const auto identifier = entry.find("Display Identifier");
        const auto space = entry.find("Current Space");
        if (identifier == entry.end() || !identifier->is_string() || space == entry.end() || !space->is_object())
            continue;
        // Only a whole number passes the test below: true, "4" and 4.0 are all skipped.
        const auto type = space->find("type");
        // A count, not a flag: 4 is the full-screen kind and nothing else.
        if (type == space->end() || !type->is_number_integer() || *type != FullScreenWatch::kFullScreenType)
            continue;
        const auto& name = identifier->get_ref<const std::string&>();
        // Compared as written, before upper-casing, so another spelling such as "MAIN" is taken as
        // an ordinary display name.
        if (name == kMain) {
            if (mainDisplayUUID)
                out.insert(upper(*mainDisplayUUID));
            continue;
        }
        out.insert(upper(name));
    }
    return out;
}

std::optional<std::string> FullScreenSpaces::displayUUIDString(std::uint32_t display) const
{
    if (!screens_)
        return std::nullopt;
    // A screen with the right ID but no name does not end the search; a later one with the same ID
    // may still give the name.
    for (const ScreenInfo& screen : screens_->screens())
        if (screen.displayId == display && !screen.name.empty())
            return upper(screen.name);
    return std::nullopt;
}

std::set<std::uint32_t> FullScreenSpaces::fullScreenDisplays(const std::vector<std::uint32_t>& displays)
{
    std::set<std::uint32_t> out;
    if (!available())
        return out;
    const auto list = watch_->displaySpaces();
    if (!list)
        return out;
    std::optional<std::string> mainUUID;
    if (screens_) {
        const auto screens = screens_->screens();
        // If the first screen has no ID or no name, mainUUID stays empty and a "Main" entry in the
        // list marks no display.
        if (!screens.empty() && screens.front().displayId)
            mainUUID = displayUUIDString(*screens.front().displayId);
    }
    // For example, with a first screen named "dp-1", a full-screen "Main" entry gives the set
    // {"DP-1"}, and the loop then keeps the display whose screen bears that name.
    const auto marked = fullScreenDisplayUUIDs(*list, mainUUID);
    for (std::uint32_t display : displays) {
        const auto uuid = displayUUIDString(display);
        if (uuid && marked.count(*uuid))
            out.insert(display);
    }
    return out;
}

} // namespace quillet
