// Which displays show a full-screen window, read afresh at every call from
// the full-screen watch's list of displays. When the system cannot tell,
// the answer is always the empty set (logged once), so full-screen hiding
// is off for the whole run instead of failing.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fullscreen_watch.h"
#include "platform/screens.h"

namespace quillet {

class FullScreenSpaces {
public:
    // The screens name the displays: a display's identifier is its screen's
    // name, and the first screen is the main one.
    FullScreenSpaces(std::shared_ptr<FullScreenWatch> watch, std::shared_ptr<const Screens> screens);

    // Those of `displays` whose current workspace shows a full-screen window.
    std::set<std::uint32_t> fullScreenDisplays(const std::vector<std::uint32_t>& displays);

    // The upper-cased identifiers of the displays marked full screen in a
    // list; "Main" stands for `mainDisplayUUID` and is skipped without it.
    // Entries of another shape than expected are skipped.
    static std::set<std::string> fullScreenDisplayUUIDs(const nlohmann::json& list,
        const std::optional<std::string>& mainDisplayUUID);
    // The upper-cased identifier of a display; none when no screen has that ID
    // or the screen has no name.
    std::optional<std::string> displayUUIDString(std::uint32_t display) const;

private:
    bool available();

    std::shared_ptr<FullScreenWatch> watch_;
    std::shared_ptr<const Screens> screens_;
    std::optional<bool> available_;
};

} // namespace quillet
