// The stage's rig: a real stage on fake screens, hot keys and input with a
// manual schedule, and scenes whose surfaces record what the stage asks of
// them. Offscreen windows unless a test runs on a display of its own.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/effect_stage.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/fake_show_input.h"
#include "platform/fake/manual_schedule.h"
#include "signals/hot_key.h"

namespace quillet::testing {

// Writes every call into a shared journal, as "<display>: start".
class RecordingSurface final : public EffectSurface {
public:
    RecordingSurface(std::uint32_t displayID, std::shared_ptr<std::vector<std::string>> journal)
        : displayID(displayID)
        , journal_(std::move(journal))
        , view_(new QWidget)
    {
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~RecordingSurface() override
    {
        if (view_ && !view_->parent())
            delete view_.data();
    }

    QWidget* view() override { return view_; }
    void start() override { note("start"); }
    void leavingChanged() override { note("leaving"); }
    void stop() override { note("stop"); }

    const std::uint32_t displayID;
    // The show's clock, as the surface was made with it; gone with the show.
    EffectClock* clock = nullptr;
    int starts = 0;
    int leavings = 0;
    int stops = 0;

private:
    void note(const std::string& what)
    {
        if (what == "start")
            ++starts;
        else if (what == "leaving")
            ++leavings;
        else
            ++stops;
        journal_->push_back(std::to_string(displayID) + ": " + what);
    }

    std::shared_ptr<std::vector<std::string>> journal_;
    QPointer<QWidget> view_;
};

class StageRig {
public:
    StageRig()
    {
        screens->set({FakeScreens::plain(0, 0, 1600, 900, 1), FakeScreens::plain(1600, 0, 1280, 800, 2)});
    }

    EffectStage::Services services()
    {
        EffectStage::Services s;
        s.hotKeys = hotKeys;
        s.screens = screens;
        s.clock = schedule.clock();
        s.schedule = schedule.schedule();
        s.input = input;
        s.listenToScreens = [this](std::function<void()> onChange) { screensChanged = std::move(onChange); };
        s.hasCompositor = [this] { return compositor; };
        s.announcer = announcer;
        return s;
    }

    // A scene named `name` whose surfaces record into the journal.
    ScreenEffectScene scene(const std::string& name = "Snowfall")
    {
        ScreenEffectScene scene;
        scene.name = name;
        scene.exitDuration = 1;
        auto journal = this->journal;
        auto made = this->made;
        scene.makeSurface = [journal, made](const EffectScreen& screen, EffectClock& clock) {
            auto surface = std::make_shared<RecordingSurface>(screen.displayID, journal);
            surface->clock = &clock;
            // The clock goes with the show: what it says at the end is kept here.
            QObject::connect(&clock, &EffectClock::changed, [journal, &clock, id = screen.displayID] {
                if (clock.isFinished())
                    journal->push_back(std::to_string(id) + ": clock finished");
            });
            made->push_back(surface);
            return surface;
        };
        return scene;
    }

    // Changes the screens and tells the stage, as the platform would.
    void setScreens(std::vector<ScreenInfo> list)
    {
        screens->set(std::move(list));
        if (screensChanged)
            screensChanged();
    }

    bool holdsEsc() const
    {
        for (const auto& held : hotKeys->held())
            if (held == HotKeyCombination {HotKey::kEscapeKeyCode, 0})
                return true;
        return false;
    }

    std::shared_ptr<FakeHotKeys> hotKeys = std::make_shared<FakeHotKeys>();
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakeShowInput> input = std::make_shared<FakeShowInput>();
    std::shared_ptr<FakeAnnouncer> announcer = std::make_shared<FakeAnnouncer>();
    ManualSchedule schedule {std::make_shared<ManualClock>(Duration::seconds(100))};
    std::function<void()> screensChanged;
    bool compositor = true;
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<std::shared_ptr<RecordingSurface>>> made
        = std::make_shared<std::vector<std::shared_ptr<RecordingSurface>>>();
};

} // namespace quillet::testing
