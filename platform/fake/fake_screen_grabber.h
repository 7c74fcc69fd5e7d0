// Screens and their pictures set by hand.
#pragma once

#include <map>
#include <optional>

#include "platform/screen_grabber.h"

namespace quillet {

class FakeScreenGrabber final : public ScreenGrabber {
public:
    // The screens listed and what each grab gives; a missing picture grabs null.
    std::vector<std::uint32_t> listed;
    std::map<std::uint32_t, QImage> pictures;
    std::optional<ScreenListError> listFails;
    int grabs = 0;
    // Runs before each grab, to see what the photographer did first.
    std::function<void(std::uint32_t)> onGrab;

    Expected<std::vector<std::uint32_t>, ScreenListError> listDisplays() override
    {
        if (listFails)
            return unexpected(*listFails);
        return listed;
    }
    QImage grab(std::uint32_t displayID) override
    {
        ++grabs;
        if (onGrab)
            onGrab(displayID);
        const auto found = pictures.find(displayID);
        return found == pictures.end() ? QImage() : found->second;
    }
};

} // namespace quillet
