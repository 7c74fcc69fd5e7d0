/*
 * Lays out a headline, a sentence, the animated keys and a note, and ties the keys to the beat
 * kept in the shared state. Appearing starts an open-ended run, a click on the keys asks the state
 * for a new one, and leaving winds the run down. The keys read the run back from the state, so the
 * page holds no copy.
 */
#include "intro/intro_keys_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "intro/intro_headline.h"
#include "intro/intro_keys.h"
#include "intro/intro_state.h"

namespace quillet {

IntroKeysPage::IntroKeysPage(IntroState& state, const IntroEnvironment& environment, QWidget* parent)
    : IntroPage(state, environment, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 34);
    column->setSpacing(0);
    column->addStretch(1);
    headline_ = new IntroHeadline(tr("Start "), tr("on Cue"), this);
    column->addWidget(headline_);
    column->addSpacing(10);
    sentence_ = makeText(tr("Press this key combination to start your favorite effect at any time."), title3Font(), this);
    column->addWidget(sentence_);
    column->addSpacing(44);
    keys_ = new IntroKeys(
        environment.clock, [this] { return state_.keysBeat(); },
        [this] { state_.startKeysBeat(environment_.now()); }, this);
    column->addWidget(keys_, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    note_ = makeText(tr("Change the keys in Settings."), calloutItalicFont(), this);
    column->addWidget(note_);
    column->addStretch(1);
    // Refreshing only starts or stops the timer. The explicit update draws the new state even when
    // the timer has stopped.
    connect(&state_, &IntroState::changed, keys_, [this] {
        keys_->refreshTimer();
        keys_->update();
    });
    // Comes last because it touches the labels, the headline and the keys.
    restyle();
}

QString IntroKeysPage::spokenSummary() const
{
    QString keys;
    // Without a shortcut this part stays empty and the summary runs straight on to the note.
    if (environment_.hasShortcut())
        keys = QString::fromStdString(environment_.shortcut->keyCapSpokenText(environment_.keyName))
            + QStringLiteral(". ");
    return headline_->text() + QStringLiteral(". ") + sentence_->text() + QLatin1Char(' ') + keys + note_->text();
}

void IntroKeysPage::appeared()
{
    // With reduced motion no run starts on appearing.
    if (!reduceMotion())
        state_.setKeysBeat(IntroBeats::Run {environment_.now(), std::nullopt});
}

void IntroKeysPage::leaving()
{
    const auto run = state_.keysBeat();
    // A run that already has an end is left alone, so leaving twice doesn't wind it down again.
    if (run && !run->end)
        state_.setKeysBeat(IntroBeats::woundDown(
            *run, environment_.now(), IntroBeats::keysThreshold(int(keys_->caps().size()))));
}

void IntroKeysPage::restyle()
{
    const IntroColours c = colours();
    headline_->setColours(c);
    tint(sentence_, c.line());
    tint(note_, c.line());
    keys_->setDark(c.dark);
    // A refused or missing shortcut shows no caps.
    keys_->setCaps(environment_.hasShortcut()
            ? IntroKeyCap::caps(environment_.shortcut->modifiers, environment_.keyName)
            : std::vector<IntroKeyCap> {});
    // Must follow setCaps, as the clock runs only when there are caps.
    keys_->refreshTimer();
}

} // namespace quillet
