// What the break cover says: one model the controller writes ten times a
// second and every screen's words view reads. A write of an unchanged value
// stores it silently; only a real change emits `changed`.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

#include "core/break_cover_quote.h"
#include "core/break_cover_timeline.h"
#include "core/break_cover_tone.h"
#include "core/break_cover_words_state.h"
#include "core/display_options.h"
#include "core/wall_date.h"
#include "timer/timer_display.h"

namespace quillet {

class BreakCoverWords : public QObject {
    Q_OBJECT

public:
    explicit BreakCoverWords(QObject* parent = nullptr);

    // All seven levels 0 at first; the words use timer, quote and escape.
    const BreakCoverTimeline::Levels& levels() const { return levels_; }
    // The break's wall-clock end; while none the timer shows `breakSeconds`
    // and does not count.
    const std::optional<WallDate>& breakEndsAt() const { return breakEndsAt_; }
    std::int64_t breakSeconds() const { return breakSeconds_; }
    // The first quote of the table at first.
    const BreakCoverQuote& quote() const { return quote_; }
    bool showsQuote() const { return showsQuote_; }
    const std::optional<TimerDisplay>& rounds() const { return rounds_; }
    // The Esc row is visible and takes clicks.
    bool escapeShown() const { return escapeShown_; }
    const BreakCoverTone& tone() const { return tone_; }
    const DisplayOptions& options() const { return options_; }

    void setLevels(const BreakCoverTimeline::Levels& value);
    void setBreakEndsAt(const std::optional<WallDate>& value);
    void setBreakSeconds(std::int64_t value);
    void setQuote(const BreakCoverQuote& value);
    void setShowsQuote(bool value);
    void setRounds(const std::optional<TimerDisplay>& value);
    void setEscapeShown(bool value);
    void setTone(const BreakCoverTone& value);
    void setOptions(const DisplayOptions& value);

    // A quote or the rounds stand under the timer; the timer moves up.
    bool hasLineBelow() const { return showsQuote_ || rounds_.has_value(); }
    // What shows and how opaque each part is now.
    BreakCoverWordsState state() const;

    // Whole seconds the timer shows at `now`: `breakSeconds` while no end is
    // set, else the time to the end rounded up, never below 0.
    std::int64_t secondsLeft(WallDate now) const;
    // "5:00": the timer's text at `now`.
    QString timerText(WallDate now) const;

    // “text”, translated now (table "Direct").
    static QString quoteLine(const BreakCoverQuote& quote);
    // "— name", translated now.
    static QString nameLine(const BreakCoverQuote& quote);

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void store(T& field, const T& value);

    BreakCoverTimeline::Levels levels_;
    std::optional<WallDate> breakEndsAt_;
    std::int64_t breakSeconds_ = 0;
    BreakCoverQuote quote_;
    bool showsQuote_ = true;
    std::optional<TimerDisplay> rounds_;
    bool escapeShown_ = true;
    BreakCoverTone tone_;
    DisplayOptions options_;
};

} // namespace quillet
