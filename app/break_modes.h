// The timer mode, the first-run intro's progress and the break reminder's own
// settings. Main thread only, observable through `changed`. The mode lives in
// the settings store and, outside it, in a ModeMemory; memory calls run in
// order on one worker thread of this object, so the last mode asked for is the
// one kept.
#pragma once

#include <QObject>
#include <QSettings>

#include <memory>
#include <optional>

#include "app/intro_controller.h"
#include "app/mode_memory.h"
#include "app/mode_provider.h"
#include "core/break_mode.h"
#include "core/focus_plan.h"

namespace quillet {

class BreakModes final : public QObject, public ModeProvider {
    Q_OBJECT

public:
    // Stored by case name in "introState"; never rename one.
    enum class Intro {
        pending,   // to be shown from its first page
        atEffects, // reached its effects page and resumes there
        done,
    };

    static constexpr ClosedRange kWorkMinutes = FocusPlan::Limits::focusMinutes;
    static constexpr ClosedRange kBreakMinutes = FocusPlan::Limits::shortBreakMinutes;
    // The focus plan's default focus and short break.
    static constexpr int kDefaultWorkMinutes = 25;
    static constexpr int kDefaultBreakMinutes = 5;

    // Reads the store; writes nothing. Without `settings` nothing is read or
    // written. `settings` and `memory` must outlive this object; `mode` is
    // taken when the store names none.
    BreakModes(QSettings* settings, ModeMemory& memory, std::optional<BreakMode> mode,
        QObject* parent = nullptr);
    // Waits for the memory calls already asked for.
    ~BreakModes() override;

    std::optional<BreakMode> mode() const override { return mode_; }
    // Stores only; saveMode writes.
    void setMode(BreakMode mode);
    std::optional<Intro> intro() const { return intro_; }
    void setIntro(std::optional<Intro> intro);

    // Clamped, stored and written at once, even when unchanged.
    int workMinutes() const { return workMinutes_; }
    void setWorkMinutes(std::int64_t minutes);
    int breakMinutes() const { return breakMinutes_; }
    void setBreakMinutes(std::int64_t minutes);
    bool showsQuote() const { return showsQuote_; }
    void setShowsQuote(bool shows);

    // The intro is shown to a user who had seen the welcome of an earlier version.
    bool introForUpdate() const;

    bool introPending() const override;
    std::optional<ReminderWords> reminderWords() const override;
    std::optional<ReminderMinutes> reminderMinutes() const override;

    void saveIntro(Intro intro);
    // Writes "breakMode" now and has the memory keep the mode on the worker;
    // the caller does not wait.
    void saveMode(BreakMode mode);
    // The waiting return of a relaunch, if any; deletes its key.
    std::optional<IntroReturn> takeIntroReturn();

    void start(ModeHost& host) override;
    void reset() override;

    // The intro under way, if any. The composition root may put one in place
    // (to show the welcome again) with closingAction() as its close callback.
    IntroController* introController() const { return introController_.get(); }
    void setIntroController(std::unique_ptr<IntroController> controller);
    // Clears the intro controller when the intro ends; harmless once this object is gone.
    std::function<void()> closingAction();

    // Blocks until every memory call asked for so far has finished (quit, tests).
    void waitForMemory();

signals:
    void changed();

private:
    void finishSettling(ModeHost& host, Expected<std::optional<BreakMode>, ModeMemoryError> kept);
    void openIntroAndReminder(ModeHost& host);
    void write(const char* key, const QVariant& value);

    class Worker;

    QSettings* settings_;
    ModeMemory& memory_;
    std::optional<BreakMode> mode_;
    std::optional<Intro> intro_;
    int workMinutes_ = kDefaultWorkMinutes;
    int breakMinutes_ = kDefaultBreakMinutes;
    bool showsQuote_ = true;
    std::unique_ptr<IntroController> introController_;
    std::unique_ptr<IntroController> closedIntro_;
    std::unique_ptr<Worker> worker_;
};

template <>
struct EnumNames<BreakModes::Intro> {
    using I = BreakModes::Intro;
    static constexpr std::array<std::pair<I, std::string_view>, 3> cases {{
        {I::pending, "pending"},
        {I::atEffects, "atEffects"},
        {I::done, "done"},
    }};
};

} // namespace quillet
