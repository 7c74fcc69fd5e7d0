// The director's rig: a real stage on fake screens and hot keys with a manual
// schedule, a scripted gate, a recording cover, and a real focus engine on a
// clock of its own whose events are handed to the director as the app does.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preferences/preferences.h"
#include "core/manual_clock.h"
#include "effects/effect_director.h"
#include "effects/power_monitor.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "signals/hot_key.h"
#include "tests/core/engine_support.h"

namespace quillet::testing {

// Smart pause as a script: the verdict to give and whether a call is on.
class FakeGate final : public EffectGate {
public:
    bool skipsEffectForCall() override
    {
        ++callAsks;
        return call;
    }
    EffectVerdict effectVerdict(bool breakRunning) override
    {
        asked.push_back(breakRunning);
        if (duringVerdict)
            duringVerdict();
        return verdict;
    }
    void dropWaitingEffect() override { ++drops; }

    EffectVerdict verdict = EffectVerdict::play;
    bool call = false;
    // Runs inside the question, as a signal that changes meanwhile would.
    std::function<void()> duringVerdict;
    // The breakRunning flag of every verdict asked for.
    std::vector<bool> asked;
    int callAsks = 0;
    int drops = 0;
};

// The break cover as a record of what it was asked. Like the real one it
// takes over the stage's show when it goes up.
class FakeCover final : public BreakCoverHost {
public:
    explicit FakeCover(EffectStage& stage) : stage_(stage) {}

    void show(const EffectDue& due) override
    {
        shows.push_back(due);
        showing = true;
        leaving = false;
        if (stage_.canHandOver())
            handedOver.push_back(stage_.handOver()->name);
        else
            stage_.stop("the break's cover");
    }
    void end(bool atOnce) override
    {
        ends.push_back(atOnce);
        showing = false;
        leaving = !atOnce;
    }
    bool tryOut(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool) override
    {
        tryOuts.push_back(effect);
        tryOutDisplays.push_back(displayID);
        if (takesTryOut)
            previewShowing_ = true;
        return takesTryOut;
    }
    void endPreview() override
    {
        ++previewEnds;
        previewShowing_ = false;
    }
    bool isShowing() const override { return showing; }
    bool isLeaving() const override { return leaving; }
    bool previewShowing() const override { return previewShowing_; }

    bool showing = false;
    bool leaving = false;
    bool previewShowing_ = false;
    bool takesTryOut = false;
    std::vector<EffectDue> shows;
    std::vector<bool> ends;
    std::vector<ScreenEffect> tryOuts;
    std::vector<std::optional<std::uint32_t>> tryOutDisplays;
    std::vector<std::string> handedOver;
    int previewEnds = 0;

private:
    EffectStage& stage_;
};

// 25-minute focus rounds; `autoStart` starts the break by itself unless the
// plan holds it for the note.
inline FocusPlan directorPlan(bool autoStart, bool holdsBreak = false)
{
    FocusPlan plan(25, 5, 15, 4, autoStart);
    plan.holdsBreakAfterFocus = holdsBreak;
    return plan;
}

class DirectorRig : public ::testing::Test {
protected:
    using K = FocusEvent::Kind;

    void SetUp() override
    {
        preferences.setScreenEffectOn(true);
        preferences.setScreenEffectRandom(false);
        preferences.setScreenEffect(ScreenEffect::snowfall);
        director.onPlayed = [this](ScreenEffect effect) { played.push_back(effect); };
        director.onFellBack = [this] { ++fellBack; };
        director.random = [](std::size_t) { return std::size_t(0); };
        useEngine(directorPlan(false));
    }

    // The app model's wiring: a gate, a cover and the pause rule.
    void withGate() { director.gate = &gate; }
    void withCover()
    {
        director.cover = cover;
        director.pauseClearsBreak = [] { return true; };
    }

    void useEngine(FocusPlan plan) { engine.emplace(engineClock, std::move(plan)); }

    FocusEvents deliver(FocusEvents events)
    {
        director.handleFocusEvents(events, *engine);
        return events;
    }
    FocusEvents command(FocusCommand c)
    {
        auto result = engine->handle(c);
        EXPECT_TRUE(result.hasValue()) << toString(c);
        return deliver(result.hasValue() ? result.value() : FocusEvents {});
    }
    // Moves the engine's clock to its next deadline and reports what happened.
    FocusEvents toNextDeadline()
    {
        const auto next = engine->nextDeadline();
        EXPECT_TRUE(next.has_value());
        if (next && *next > engineClock->now())
            engineClock->advance(*next - engineClock->now());
        return deliver(engine->advance());
    }
    // Runs deadlines until a batch holds `kind`; that batch.
    FocusEvents until(K kind)
    {
        for (int i = 0; i < 10; ++i) {
            FocusEvents events = toNextDeadline();
            if (std::any_of(events.begin(), events.end(), [&](const FocusEvent& e) { return e.kind == kind; }))
                return events;
        }
        ADD_FAILURE() << "no " << toString(kind);
        return {};
    }
    // A started focus at its effect moment.
    FocusEvents focusEnding()
    {
        command(FocusCommand::start);
        return until(K::focusEnding);
    }
    // Lets a leaving show finish its exit.
    void settle() { schedule.advance(Duration::seconds(10)); }

    std::vector<QString> effectLines() const { return log.messages(QStringLiteral("effects")); }
    bool logged(const std::string& line) const
    {
        return log.contains(QStringLiteral("effects"), QString::fromStdString(line));
    }
    bool loggedEndingWith(const std::string& tail) const
    {
        const QString t = QString::fromStdString(tail);
        const auto lines = effectLines();
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(t); });
    }
    bool holdsEsc() const
    {
        const auto held = hotKeys->held();
        return std::find(held.begin(), held.end(), HotKeyCombination {HotKey::kEscapeKeyCode, 0}) != held.end();
    }
    std::optional<std::string> onStage() const
    {
        if (!director.stage().hasShow())
            return std::nullopt;
        return director.stage().playingName();
    }

    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    FakeScreenCapturePermission permission;
    ScreenRecordingAccess access {preferences, permission};
    PowerMonitor power;
    std::shared_ptr<FakeHotKeys> hotKeys = std::make_shared<FakeHotKeys>();
    std::shared_ptr<FakeScreens> screens = [] {
        auto made = std::make_shared<FakeScreens>();
        made->set({FakeScreens::plain(0, 0, 1920, 1080, 1), FakeScreens::plain(1920, 0, 1920, 1080, 2)});
        return made;
    }();
    ManualSchedule schedule;
    LogCapture log;
    DisplayOptions displayOptions;
    EffectDirector director {preferences, access, permission, [this] { return displayOptions; }, power,
        HardwareProfile {}, EffectStage::Services {hotKeys, screens, schedule.clock(), schedule.schedule()}};
    FakeGate gate;
    std::shared_ptr<FakeCover> cover = std::make_shared<FakeCover>(director.stage());
    std::shared_ptr<ManualClock> engineClock = std::make_shared<ManualClock>();
    std::optional<FocusEngine> engine;
    std::vector<ScreenEffect> played;
    int fellBack = 0;
};

} // namespace quillet::testing
