// The cover's screens as a record, for the tests of their owners.
#pragma once

#include <QRect>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cover/break_cover_screens_port.h"

namespace quillet {

// The cover's screens as a record: what was built, applied and asked of the
// windows, with windows that take the keyboard unless told otherwise.
class FakeCoverScreens final : public BreakCoverScreensPort {
public:
    // Shared between the fake and the test, so the test can set answers and read the record even
    // after the owner has destroyed the fake. The first fields are answers to set beforehand;
    // those from `builds` on are filled in by the calls.
    struct State {
        // Windows each build makes; the index of the main screen's, if any.
        std::size_t screens = 2;
        // The display id of each screen's window, in order.
        std::vector<std::uint32_t> displayIDs {1, 2};
        std::optional<std::size_t> mainScreen = 0;
        std::vector<QRect> frames {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)};
        std::optional<KeyboardGrabError> refuseGrab;
        bool carrySucceeds = true;

        std::vector<Build> builds;
        std::size_t windows = 0;
        std::vector<QRect> builtFrames;
        std::vector<bool> catching;
        std::optional<std::size_t> key;
        std::vector<std::size_t> grabbed;
        std::vector<BreakCoverTimeline::Levels> levels;
        std::vector<double> tones;
        std::vector<std::string> carried;
        std::vector<std::optional<ScreenEffect>> restarts;
        // Holds the end of a fade until the test calls it, so a test decides when, or whether, the
        // fade finishes.
        std::function<void()> fadeDone;
        std::vector<double> fades;
        int removals = 0;
        int stillDrops = 0;
        std::function<void()> screensChanged;
    };

    explicit FakeCoverScreens(std::shared_ptr<State> state) : s_(std::move(state)) {}

    void putUp(const Build& build) override
    {
        s_->builds.push_back(build);
        s_->windows = s_->screens;
        // A build for one display makes a window for each matching id: with ids 1 and 2, asking
        // for 2 gives one window and asking for 9 gives none. Without an id, `screens` decides.
        if (build.displayID)
            s_->windows = std::size_t(std::count(s_->displayIDs.begin(), s_->displayIDs.end(), *build.displayID));
        // A copy taken at build time. When a test changes `frames` later, the built and the
        // current frames differ, as after a real change of screens.
        s_->builtFrames = s_->frames;
        // New windows neither catch input nor hold the keyboard, so the owner must ask for both
        // again after each build.
        s_->catching.assign(s_->windows, false);
        s_->key.reset();
    }
    bool carryOver(EffectStage::HandedOver handed) override
    {
        s_->carried.push_back(handed.name);
        // A refused hand-over stops the surfaces here, since this call took them over by value. On
        // success they are not stopped. Null entries are passed over.
        for (auto& [id, surface] : handed.surfaces)
            if (surface && !s_->carrySucceeds)
                surface->stop();
        return s_->carrySucceeds;
    }
    void restartEffect(std::optional<ScreenEffect> effect, bool) override { s_->restarts.push_back(effect); }
    void applyLevels(const BreakCoverTimeline::Levels& levels, double tone) override
    {
        s_->levels.push_back(levels);
        s_->tones.push_back(tone);
    }
    void fadeOut(double seconds, std::function<void()> completion) override
    {
        s_->fades.push_back(seconds);
        s_->fadeDone = std::move(completion);
    }
    void removeAll() override
    {
        ++s_->removals;
        s_->windows = 0;
        s_->catching.clear();
        s_->key.reset();
        // Dropped without being called: a fade cut short by removal does not report its end.
        s_->fadeDone = nullptr;
    }
    void dropStills() override { ++s_->stillDrops; }
    std::size_t windowCount() const override { return s_->windows; }
    // With no main screen set, the empty optional equals no index, so this is false for each
    // window.
    bool isOnMainScreen(std::size_t window) const override { return s_->mainScreen == window; }
    void setCatching(std::size_t window, bool catching) override
    {
        // An index beyond the built windows throws here instead of writing outside the list.
        s_->catching.at(window) = catching;
        // A window that stops catching also gives up the keyboard, but only if it was the one
        // holding it.
        if (!catching && s_->key == window)
            s_->key.reset();
    }
    Expected<Done, KeyboardGrabError> makeKey(std::size_t window) override
    {
        // Recorded before the refusal is checked, so failed attempts count too. A refusal leaves
        // the earlier key window as it was.
        s_->grabbed.push_back(window);
        if (s_->refuseGrab)
            return unexpected(*s_->refuseGrab);
        s_->key = window;
        return Done {};
    }
    bool isKey(std::size_t window) const override { return s_->key == window; }
    std::vector<QRect> builtFrames() const override { return s_->builtFrames; }
    std::vector<QRect> currentFrames() const override { return s_->frames; }

    // Its lifetime is the subscription: destroying it clears the callback. It holds its own share
    // of the state, so it may outlive the fake.
    class Following final : public Watch {
    public:
        explicit Following(std::shared_ptr<State> state) : s_(std::move(state)) {}
        ~Following() override { s_->screensChanged = nullptr; }

    private:
        std::shared_ptr<State> s_;
    };
    WatchPtr watchScreens(std::function<void()> onChange) override
    {
        // There is one slot, so a second watch replaces the callback of the first.
        s_->screensChanged = std::move(onChange);
        return std::make_unique<Following>(s_);
    }

private:
    std::shared_ptr<State> s_;
};

} // namespace quillet
