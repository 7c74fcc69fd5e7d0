// The controller's screens on the real cover windows: every call goes to one
// BreakCoverScreens, and the screens are watched through the toolkit's
// screen signals. Main thread only.
#pragma once

#include "cover/break_cover_screens.h"
#include "cover/break_cover_screens_port.h"

namespace quillet {

class BreakCoverScreensAdapter final : public BreakCoverScreensPort {
public:
    explicit BreakCoverScreensAdapter(BreakCoverScreens::Services services);

    BreakCoverScreens& screens() { return screens_; }

    void putUp(const Build& build) override;
    bool carryOver(EffectStage::HandedOver handed) override;
    void restartEffect(std::optional<ScreenEffect> effect, bool captureAllowed) override;
    void applyLevels(const BreakCoverTimeline::Levels& levels, double tone) override;
    void fadeOut(double seconds, std::function<void()> completion) override;
    void removeAll() override;
    void dropStills() override;

    std::size_t windowCount() const override;
    bool isOnMainScreen(std::size_t window) const override;
    void setCatching(std::size_t window, bool catching) override;
    Expected<Done, KeyboardGrabError> makeKey(std::size_t window) override;
    bool isKey(std::size_t window) const override;

    std::vector<QRect> builtFrames() const override { return screens_.builtFrames(); }
    std::vector<QRect> currentFrames() const override { return BreakCoverScreens::currentFrames(); }
    WatchPtr watchScreens(std::function<void()> onChange) override;

private:
    BreakCoverWindow* window(std::size_t index) const;

    BreakCoverScreens screens_;
};

} // namespace quillet
