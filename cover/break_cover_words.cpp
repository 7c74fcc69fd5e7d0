/*
 * Holds the values from which the cover's words are drawn and derives from them the display state,
 * the seconds left and the quote's two lines. The setters go through one template that stores the
 * value and signals a difference. Readers then pull what they need and pass in the current time
 * themselves, so no clock runs here.
 */
#include "cover/break_cover_words.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cmath>

#include "timer/duration_text.h"

namespace quillet {

namespace {

QString direct(std::string_view source)
{
    // A string_view need not end in a zero byte, but translate() reads up to one, so the text is
    // copied first.
    const QByteArray key(source.data(), qsizetype(source.size()));
    return QCoreApplication::translate("Direct", key.constData());
}

} // namespace

BreakCoverWords::BreakCoverWords(QObject* parent) : QObject(parent), quote_(BreakCoverQuote::all().front()) {}

template <class T>
void BreakCoverWords::store(T& field, const T& value)
{
    // Compared before the write and signalled after it, so a slot that reads the model already
    // finds the new value.
    const bool same = field == value;
    field = value;
    if (!same)
        emit changed();
}

void BreakCoverWords::setLevels(const BreakCoverTimeline::Levels& value) { store(levels_, value); }
void BreakCoverWords::setBreakEndsAt(const std::optional<WallDate>& value) { store(breakEndsAt_, value); }
void BreakCoverWords::setBreakSeconds(std::int64_t value) { store(breakSeconds_, value); }
void BreakCoverWords::setQuote(const BreakCoverQuote& value) { store(quote_, value); }
void BreakCoverWords::setShowsQuote(bool value) { store(showsQuote_, value); }
void BreakCoverWords::setRounds(const std::optional<TimerDisplay>& value) { store(rounds_, value); }
void BreakCoverWords::setEscapeShown(bool value) { store(escapeShown_, value); }
void BreakCoverWords::setTone(const BreakCoverTone& value) { store(tone_, value); }
void BreakCoverWords::setOptions(const DisplayOptions& value) { store(options_, value); }

BreakCoverWordsState BreakCoverWords::state() const
{
    return BreakCoverWordsState::make(showsQuote_, rounds_.has_value(), levels_, tone_, options_);
}

std::int64_t BreakCoverWords::secondsLeft(WallDate now) const
{
    if (!breakEndsAt_)
        return std::max<std::int64_t>(breakSeconds_, 0);
    // With 299.2 s left this gives 300, and with 0.3 s it gives 1, so zero shows only once the end
    // is reached. A time past the end falls to 0 on the next line.
    const double left = std::ceil(breakEndsAt_->secondsSince(now));
    return left > 0 ? static_cast<std::int64_t>(left) : 0;
}

QString BreakCoverWords::timerText(WallDate now) const { return minutesSecondsText(secondsLeft(now)); }

QString BreakCoverWords::quoteLine(const BreakCoverQuote& quote)
{
    return QChar(0x201C) + direct(quote.text) + QChar(0x201D);
}

QString BreakCoverWords::nameLine(const BreakCoverQuote& quote)
{
    return QChar(0x2014) + QLatin1Char(' ') + direct(quote.name);
}

} // namespace quillet
