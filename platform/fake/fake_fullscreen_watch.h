// A full-screen watch driven by hand.
#pragma once

#include "platform/fullscreen_watch.h"

namespace quillet {

class FakeFullScreenWatch final : public FullScreenWatch {
public:
    bool isAvailable() override;
    std::optional<nlohmann::json> displaySpaces() override;
    void setOnChange(std::function<void(Change)> onChange) override { onChange_ = std::move(onChange); }

    void setAvailable(bool available) { available_ = available; }
    // The list the next readings answer; none makes them fail.
    void setSpaces(std::optional<nlohmann::json> spaces) { spaces_ = std::move(spaces); }
    // A list of named displays, the given ones full screen.
    static nlohmann::json spacesOf(const std::vector<std::pair<std::string, bool>>& displays);
    // Reports a change as the system would.
    void change(Change change);

    int availabilityQueries() const { return availabilityQueries_; }
    int readings() const { return readings_; }

private:
    bool available_ = true;
    std::optional<nlohmann::json> spaces_ = nlohmann::json::array();
    std::function<void(Change)> onChange_;
    int availabilityQueries_ = 0;
    int readings_ = 0;
};

} // namespace quillet
