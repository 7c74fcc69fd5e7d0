// The after-focus note: after a finished pomodoro round the island asks what
// the user was working on, the answer becomes the round's note, and the note
// is shown back for a few seconds when the next focus starts.
//
// It guards the user's attention: no ask during a call or while the island
// is off screen, the keyboard only after 2 s without typing elsewhere, a
// give-up after 30 s without activity. The note's text is never logged.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/duration.h"
#include "core/focus_clock.h"
#include "core/focus_engine.h"
#include "core/focus_event.h"
#include "core/session_record.h"
#include "core/task.h"
#include "core/wall_date.h"
#include "notch/breadcrumb_trail.h"
#include "platform/announcer.h"
#include "platform/input_idle.h"

namespace quillet {

class Breadcrumb : public QObject {
    Q_OBJECT

public:
    enum class Content { none, asking, showingBack };
    enum class NotAskingReason { roundNotFinished, callOn, islandHidden };
    static std::string_view text(NotAskingReason reason);

    static constexpr Duration kKeyboardQuiet = Duration::seconds(2);
    static constexpr Duration kKeyboardTolerance = Duration::milliseconds(50);
    static constexpr Duration kGiveUpAfter = Duration::seconds(30);
    static constexpr Duration kWaitTolerance = Duration::milliseconds(250);
    static constexpr int kMaxNoteCharacters = 120;

    // The program's own when empty.
    using Schedule = quillet::Schedule;

    struct Services {
        // The continuous clock (keeps counting while the computer sleeps).
        FocusClockPtr clock;
        std::shared_ptr<const InputIdleReading> input;
        // The setting that switches the feature.
        std::function<bool()> enabled;
        // Whether a call is on; quietChanged() must follow every change.
        std::function<bool()> quiet;
        std::shared_ptr<Announcer> announcer;
        Schedule schedule;
    };

    explicit Breadcrumb(Services services, QObject* parent = nullptr);
    ~Breadcrumb() override;

    // A batch of timer events and the engine's state after it.
    void handle(const FocusEvents& events, FocusPhase phaseAfter, bool isDoneAfter);
    void handle(const FocusEvents& events, const FocusEngine& engine)
    {
        handle(events, engine.phase(), engine.isDone());
    }

    void save();
    void skip();
    void yieldToBreakCover();
    void setHasKeyboard(bool value);
    void islandWasHidden();
    // The call state changed.
    void quietChanged();
    void endAsk(bool keepNote, const QString& reason, bool report);
    void endShowBack();
    void setText(const QString& text);
    void setLastSaved(std::optional<SessionRecord> record);
    // Forgets every note: open ask, show-back, the waiting note, the last saved.
    void eraseAllData();

    const std::optional<SessionRecord>& askedRound() const { return askedRound_; }
    const QString& text() const { return text_; }
    bool hasKeyboard() const { return hasKeyboard_; }
    bool wantsKeyboard() const { return wantsKeyboard_; }
    const std::optional<SessionRecord>& shownBack() const { return shownBack_; }
    const std::optional<SessionRecord>& lastSaved() const { return lastSaved_; }
    Content content() const;
    const BreadcrumbTrail& trail() const { return trail_; }
    // A saved note whose break has ended, waiting for the focus to start.
    const std::optional<SessionRecord>& dueForShowBack() const { return due_; }
    std::optional<WallDate> keyboardReleasedAt() const { return keyboardReleasedAt_; }

    // Whether the island that hosts the note is on screen.
    void setIslandShown(std::function<bool()> islandShown) { islandShown_ = std::move(islandShown); }
    std::function<void(const SessionRecord&)> onNoteSaved;
    std::function<void(bool saved)> onAskEnded;

    // Blank text gives none; otherwise the lines joined by single spaces,
    // trimmed, cut to 120 user-perceived characters.
    static std::optional<QString> normalizeNote(const QString& text);
    static int characterCount(const QString& text);
    // Seconds a note of that many characters is shown back: 5 to 9.
    static double showBackSeconds(int characters);

signals:
    void changed();

private:
    enum Wait { keyboardLook, giveUp, showBackEnd, waitCount };

    void ask(const SessionRecord& record);
    void showBack(const SessionRecord& record);
    void lookForKeyboard();
    void checkGiveUp();
    void startCallWatch();
    void stopCallWatchIfIdle();
    void checkCall();
    void announce(const QString& text);
    bool quiet() const { return services_.quiet && services_.quiet(); }
    bool islandShown() const { return !islandShown_ || islandShown_(); }

    void waitFor(Wait wait, Duration delay, Duration tolerance, std::function<void()> action);
    void cancel(Wait wait);

    void setAskedRound(std::optional<SessionRecord> value);
    void setTextValue(const QString& value);
    void setHasKeyboardValue(bool value);
    void setWantsKeyboard(bool value);
    void setShownBack(std::optional<SessionRecord> value);

    Services services_;
    std::function<bool()> islandShown_;
    std::optional<SessionRecord> askedRound_;
    QString text_;
    bool hasKeyboard_ = false;
    bool wantsKeyboard_ = false;
    std::optional<SessionRecord> shownBack_;
    std::optional<SessionRecord> lastSaved_;
    BreadcrumbTrail trail_;
    std::optional<SessionRecord> due_;
    Duration lastActivity_;
    std::optional<WallDate> keyboardReleasedAt_;
    std::array<std::uint64_t, waitCount> generation_ {};
    std::array<bool, waitCount> waiting_ {};
    bool callWatch_ = false;
};

} // namespace quillet
