/*
 * Lays out the page and steers the Esc loop, whose run is kept in IntroState. appeared() starts a
 * run, leaving() winds it down and a click on the key asks for a beat; the key reads the run back
 * through its first callback.
 */
#include "intro/intro_esc_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "intro/intro_esc_key.h"
#include "intro/intro_headline.h"
#include "intro/intro_state.h"

namespace quillet {

IntroEscPage::IntroEscPage(IntroState& state, const IntroEnvironment& environment, QWidget* parent)
    : IntroPage(state, environment, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 0, 32, 0);
    column->setSpacing(0);
    column->addStretch(1);
    headline_ = new IntroHeadline(tr("Stop "), tr("Anytime"), this);
    column->addWidget(headline_);
    column->addSpacing(10);
    sentence_ = makeText(tr("Press Esc and any effect goes away."), title3Font(), this);
    column->addWidget(sentence_);
    column->addSpacing(55);
    key_ = new IntroEscKey(
        environment.clock, [this] { return state_.escBeat(); },
        [this] { state_.startEscBeat(environment_.now()); }, this);
    column->addWidget(key_, 0, Qt::AlignHCenter);
    column->addSpacing(47);
    column->addStretch(1);
    // Any state change may have started or ended a run, so the timer is checked as well as the
    // picture.
    connect(&state_, &IntroState::changed, key_, [this] {
        key_->refreshTimer();
        key_->update();
    });
    restyle();
}

QString IntroEscPage::spokenSummary() const
{
    return headline_->text() + QStringLiteral(". ") + sentence_->text();
}

void IntroEscPage::appeared()
{
    // Under Reduce Motion no run starts by itself, though a click still reaches startEscBeat().
    // The run is set without an end and stays open until leaving().
    if (!reduceMotion())
        state_.setEscBeat(IntroBeats::Run {environment_.now(), std::nullopt});
}

void IntroEscPage::leaving()
{
    const auto run = state_.escBeat();
    // Only an open run is wound down; one that already has an end keeps it.
    if (run && !run->end)
        state_.setEscBeat(IntroBeats::woundDown(*run, environment_.now(), IntroBeats::kEscThreshold));
}

void IntroEscPage::restyle()
{
    const IntroColours c = colours();
    headline_->setColours(c);
    tint(sentence_, c.line());
    key_->setDark(c.dark);
}

} // namespace quillet
