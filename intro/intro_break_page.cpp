/*
 * Lays out the headline, a sentence, a card with the filling line and its two times, and a note,
 * then plays the fill once the page is showing. appeared() starts a short wait, the wait starts
 * the animation, and leaving() stops whichever of the two is running. The card widget only holds
 * the layout: its background, shadow and border are painted by the page itself from the card's
 * geometry. restyle() recolours everything and has to run after the children exist.
 */
#include "intro/intro_break_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/intro_line.h"
#include "intro/intro_filling_line.h"
#include "intro/intro_headline.h"

namespace quillet {

IntroBreakPage::IntroBreakPage(IntroState& state, const IntroEnvironment& environment, QWidget* parent)
    : IntroPage(state, environment, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 0, 32, 0);
    column->setSpacing(0);
    // Equal stretches here and at the end keep the content centred vertically.
    column->addStretch(1);
    headline_ = new IntroHeadline(tr("Rest, "), tr("Beautifully"), this);
    column->addWidget(headline_);
    column->addSpacing(12);
    sentence_ = makeText(tr("Gorgeous effects like this snow tell you when to pause."), title3Font(), this);
    column->addWidget(sentence_);
    column->addSpacing(30);

    card_ = new QWidget(this);
    auto* cardColumn = new QVBoxLayout(card_);
    cardColumn->setContentsMargins(24, 24, 24, 14);
    cardColumn->setSpacing(9);
    line_ = new IntroFillingLine(card_);
    line_->setLine(IntroLine::widths(environment.times.work, environment.times.rest));
    cardColumn->addWidget(line_, 0, Qt::AlignHCenter);
    auto* times = new QHBoxLayout;
    focusTime_ = makeText(tr("%1 min focus").arg(environment.times.work), calloutItalicFont(), card_);
    breakTime_ = makeText(tr("%1 min break").arg(environment.times.rest), calloutItalicFont(), card_);
    focusTime_->setAlignment(Qt::AlignLeft);
    breakTime_->setAlignment(Qt::AlignRight);
    times->addWidget(focusTime_);
    times->addStretch(1);
    times->addWidget(breakTime_);
    cardColumn->addLayout(times);
    // The 48 makes up for the two side margins of 24, leaving 340 for the line and the times.
    card_->setFixedWidth(340 + 48);
    // Read as one phrase: with 25 and 5 minutes, "25 min focus 5 min break".
    card_->setAccessibleName(focusTime_->text() + QLatin1Char(' ') + breakTime_->text());
    column->addWidget(card_, 0, Qt::AlignHCenter);

    column->addSpacing(18);
    note_ = makeText(tr("Set both times to whatever suits you."), calloutItalicFont(), this);
    column->addWidget(note_);
    column->addStretch(1);
    // Comes last because it uses the headline, line and labels made above.
    restyle();
}

// Put together from the labels on the page, so the spoken words follow the shown and translated
// ones.
QString IntroBreakPage::spokenSummary() const
{
    return headline_->text() + QStringLiteral(". ") + sentence_->text() + QLatin1Char(' ') + focusTime_->text()
        + QStringLiteral(", ") + breakTime_->text() + QStringLiteral(". ") + note_->text();
}

void IntroBreakPage::appeared()
{
    // With reduced motion the line is full at once, and neither wait nor animation is created.
    if (reduceMotion()) {
        line_->setProgress(1);
        return;
    }
    // The wait may end after the page is gone; the guarded pointer is then null and nothing
    // starts.
    QPointer<IntroBreakPage> self(this);
    wait_ = Task::start(environment_.schedule, Duration::fromSeconds(kFillDelaySeconds), Duration::milliseconds(20),
        [self] {
            if (self)
                self->startFill();
        });
}

void IntroBreakPage::startFill()
{
    auto* animation = new QVariantAnimation(this);
    // Starts from the current progress, so a fill that was cut short carries on instead of jumping
    // back to empty.
    animation->setStartValue(line_->progress());
    animation->setEndValue(1.0);
    animation->setDuration(kFillMilliseconds);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Sets off at an even pace along the diagonal and flattens towards the end, so the line slows
    // as it fills up.
    curve.addCubicBezierSegment(QPointF(0.5, 0.5), QPointF(0.7, 1), QPointF(1, 1));
    animation->setEasingCurve(curve);
    connect(animation, &QVariantAnimation::valueChanged, line_,
        [this](const QVariant& value) { line_->setProgress(value.toDouble()); });
    animation_ = animation;
    // The animation deletes itself when it stops, which is why only a guarded pointer to it is
    // kept.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void IntroBreakPage::leaving()
{
    // Without the cancel a page left during the wait would still start its fill.
    wait_.cancel();
    if (animation_)
        animation_->stop();
}

void IntroBreakPage::restyle()
{
    const IntroColours c = colours();
    headline_->setColours(c);
    tint(sentence_, c.line());
    tint(note_, c.line());
    // With increased contrast both times take the primary text colour instead of the line's two
    // accents.
    tint(focusTime_, c.increaseContrast ? c.primary() : c.accentStart());
    tint(breakTime_, c.increaseContrast ? c.primary() : c.accentEnd());
    line_->setColours(c.accentStart(), c.accentEnd(), c.headline(), c.dark ? 0.55 : 0.35);
    update();
}

void IntroBreakPage::paintEvent(QPaintEvent*)
{
    const IntroColours c = colours();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-wide border on pixels, which keeps its straight edges
    // sharp.
    const QRectF card = QRectF(card_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    // A soft shadow, 10 down, in a few rings.
    const double shadow = c.dark ? 0.28 : 0.08;
    // Rings go from the widest inwards, each filled whole, so their alphas add up towards the
    // card. In the dark look the outermost, 14 wider on each side, has alpha 1 and the innermost
    // 8.
    for (int i = 7; i >= 1; --i) {
        QPainterPath ring;
        ring.addRoundedRect(card.translated(0, 10).adjusted(-2 * i, -2 * i, 2 * i, 2 * i), 16 + 2 * i, 16 + 2 * i);
        p.fillPath(ring, QColor(0, 0, 0, int(255 * shadow / 7 * (8 - i) / 8)));
    }
    // The fill is translucent, so it must follow the shadow and lets some of it through.
    p.fillPath(shape, c.dark ? QColor(255, 255, 255, int(255 * 0.065)) : QColor(255, 255, 255, int(255 * 0.66)));
    const double border = c.increaseContrast ? 0.6 : (c.dark ? 0.13 : 0.08);
    p.strokePath(shape, QPen(c.contrastInk(border), 1));
}

} // namespace quillet
