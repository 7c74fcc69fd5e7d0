/*
 * Lays out two text rows and a row of bars, then keeps them in step with a copied TimerDisplay.
 * The constructor and setContent() both end in refresh(), which pushes the display into the
 * labels, controls and bars and ends in applyColors(). A change of display options or palette
 * alters no text, so those paths go to applyColors() alone. The static text functions touch no
 * card state: their result comes back in as the detail string, which the card shows unchanged.
 */
#include "notch/menu_timer_card.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/focus_engine.h"
#include "notch/round_bars.h"
#include "notch/symbol_button.h"
#include "notch/text_styles.h"
#include "notch/timer_controls.h"
#include "timer/localized_format.h"

namespace quillet {

namespace {

// localized() gets its key at run time, where Qt's text extraction cannot follow it, so each key
// is marked here as a literal. A key passed to localized() without an entry here would not be
// collected for translation.
[[maybe_unused]] constexpr const char* kTexts[] = {
    QT_TRANSLATE_NOOP("Localizable", "%lld min focus"),
    QT_TRANSLATE_NOOP("Localizable", "%lld min break"),
    QT_TRANSLATE_NOOP("Localizable", "Timer"),
};

QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

// The rest of a minute is dropped, not rounded: 1,799 seconds give 29.
std::int64_t wholeMinutes(Duration length) { return length.wholeSeconds() / 60; }

// Scales the alpha the colour already has instead of replacing it, so a translucent palette colour
// stays translucent: alpha 0.8 at opacity 0.55 gives 0.44.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QLabel* plainLabel(const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Timer texts only, but never let Qt guess rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

MenuTimerCard::MenuTimerCard(const TimerDisplay& display, const QString& detail, Perform perform,
    DisplayOptions options, QWidget* parent)
    : QWidget(parent), display_(display), options_(options)
{
    using S = TextStyles::Style;
    auto* stack = new QVBoxLayout(this);
    // The outer part lies outside the painted ground and the padding inside it, so the content
    // starts 10 + 12 = 22 from the sides and 4 + 12 = 16 from the top and bottom. paintEvent()
    // insets by the outer part alone.
    const int h = kOuterHorizontal + kPadding;
    const int v = kOuterVertical + kPadding;
    stack->setContentsMargins(h, v, h, v);
    stack->setSpacing(kSpacing);

    auto* top = new QHBoxLayout;
    top->setSpacing(kSpacing);
    label_ = plainLabel(TextStyles::font(S::callout, QFont::DemiBold), this);
    detail_ = plainLabel(TextStyles::font(S::callout), this);
    detail_->setText(detail);
    top->addWidget(label_, 0, Qt::AlignBaseline);
    top->addStretch(1);
    top->addWidget(detail_, 0, Qt::AlignBaseline);
    stack->addLayout(top);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(kSpacing);
    time_ = plainLabel(TextStyles::font(S::title, QFont::DemiBold), this);
    time_->setAccessibleName(localized("Timer"));
    // The callback is moved into the controls; the card keeps no copy of it.
    controls_ = new TimerControls(display_, true, std::move(perform), this);
    middle->addWidget(time_, 0, Qt::AlignVCenter);
    middle->addStretch(1);
    middle->addWidget(controls_, 0, Qt::AlignVCenter);
    stack->addLayout(middle);

    bars_ = new RoundBars(display_, this);
    stack->addWidget(bars_);
    // Takes up spare height, so the rows stay together at the top.
    stack->addStretch(1);

    // refresh() passes on the display but not the options, so the children get those here.
    controls_->setDisplayOptions(options_);
    bars_->setDisplayOptions(options_);
    refresh();
}

void MenuTimerCard::setContent(const TimerDisplay& display, const QString& detail)
{
    display_ = display;
    detail_->setText(detail);
    refresh();
}

void MenuTimerCard::setDisplayOptions(const DisplayOptions& options)
{
    options_ = options;
    controls_->setDisplayOptions(options);
    bars_->setDisplayOptions(options);
    applyColors();
}

QString MenuTimerCard::labelText() const { return label_->text(); }
QString MenuTimerCard::detail() const { return detail_->text(); }
QString MenuTimerCard::timeText() const { return time_->text(); }
// The bars widget always exists and is merely hidden without segments. The answer can change with
// each setContent(), so callers should test it for null and not hold on to it.
RoundBars* MenuTimerCard::roundBars() const { return display_.segments.empty() ? nullptr : bars_; }

void MenuTimerCard::refresh()
{
    label_->setText(display_.label);
    time_->setText(display_.time);
    controls_->setDisplay(display_);
    bars_->setDisplay(display_);
    bars_->setVisible(!display_.segments.empty());

    // The whole card is one element to a screen reader, named as the menu item is.
    QString spoken;
    // A running timer is read as label and spoken time, a waiting one as label and day text. A
    // finished focus has only its label, as there is no countdown left to read.
    switch (display_.look) {
    case TimerDisplay::Look::running:
        spoken = display_.label + QStringLiteral(", ") + display_.spokenTime;
        break;
    case TimerDisplay::Look::focusDone:
        spoken = display_.label;
        break;
    case TimerDisplay::Look::ready:
        spoken = display_.label + QStringLiteral(", ") + display_.dayText();
        break;
    }
    setAccessibleName(spoken);
    time_->setAccessibleDescription(spoken);
    applyColors();
}

void MenuTimerCard::applyColors()
{
    // Both tones start from the card's own palette, not from the labels', which are overwritten
    // below. Starting from a label would fade it further on each call: 0.55, then about 0.30.
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = withOpacity(primary, 0.55);
    for (QLabel* label : {label_, detail_}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, secondary);
        label->setPalette(p);
    }
    QPalette p = time_->palette();
    p.setColor(QPalette::WindowText, primary);
    time_->setPalette(p);
    for (SymbolButton* button : {controls_->restartButton(), controls_->primaryButton(), controls_->skipButton()})
        button->setForeground(primary);
    bars_->setFill(palette().color(QPalette::Highlight));
    bars_->setTrack(withOpacity(primary, options_.increaseContrast ? kContrastTrackOpacity : kTrackOpacity));
}

void MenuTimerCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ground = QRectF(rect()).adjusted(kOuterHorizontal, kOuterVertical, -kOuterHorizontal, -kOuterVertical);
    QPainterPath path;
    path.addRoundedRect(ground, kCornerRadius, kCornerRadius);
    painter.fillPath(path, withOpacity(palette().color(QPalette::WindowText), kGroundOpacity));
}

void MenuTimerCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // controls_ is null until the constructor has made it, and applyColors() dereferences it.
    // Setting palettes on the children sends this event to them, not to the card, so this does not
    // call itself again.
    if (event->type() == QEvent::PaletteChange && controls_)
        applyColors();
}

QString MenuTimerCard::detailText(const FocusEngine& engine, const ReminderWords* words)
{
    // While idle no phase has a length yet, so the planned focus length is shown.
    if (engine.phase() == FocusPhase::idle)
        return focusMinutesText(engine.plan().focusLength(), words);
    // Tested before the kind of phase, so a finished focus gives an empty text and not its
    // minutes.
    if (engine.isDone())
        return {};
    if (engine.phase() == FocusPhase::focus)
        return focusMinutesText(engine.phaseLength(), words);
    return fillPlaceholders(localized("%lld min break"), {localizedNumber(wholeMinutes(engine.phaseLength()))});
}

QString MenuTimerCard::focusMinutesText(Duration length, const ReminderWords* words)
{
    const std::int64_t minutes = wholeMinutes(length);
    // Both the words and their function may be missing; either way the localized text is used.
    if (words && words->workLength)
        return words->workLength(minutes);
    return fillPlaceholders(localized("%lld min focus"), {localizedNumber(minutes)});
}

} // namespace quillet
