/*
 * Draws a button as a rounded capsule from colours and an opacity its owner sets, leaving clicks
 * and the held state to QAbstractButton. Each setter stores its value and asks for a repaint.
 */
#include "intro/intro_capsule_button.h"

#include <QPainter>
#include <QPainterPath>

#include "notch/text_styles.h"

namespace quillet {

namespace {

constexpr int kHeight = 36;
constexpr int kSidePadding = 24;

} // namespace

IntroCapsuleButton::IntroCapsuleButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setAccessibleName(text);
    setFont(TextStyles::font(TextStyles::Style::body, QFont::Medium));
    // Neither a click nor Tab moves the keyboard focus here.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IntroCapsuleButton::setColours(const IntroColours& colours)
{
    colours_ = colours;
    update();
}

void IntroCapsuleButton::setOpacity(double opacity)
{
    if (opacity_ == opacity)
        return;
    opacity_ = opacity;
    update();
}

void IntroCapsuleButton::setProminent(bool prominent)
{
    prominent_ = prominent;
    update();
}

QSize IntroCapsuleButton::sizeHint() const
{
    // A label 60 wide gives 60 + 2 * 24 = 108 by 36; the fixed size policy holds layouts to it.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kSidePadding, kHeight};
}

void IntroCapsuleButton::paintEvent(QPaintEvent*)
{
    // Skips only the painting; layout and click handling carry on.
    if (opacity_ <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    // A frosted capsule: a light veil with a thin rim, brighter when held.
    QColor fill = colours_.dark ? QColor(255, 255, 255, isDown() ? 56 : 34) : QColor(255, 255, 255, isDown() ? 150 : 200);
    // The accent replaces the veil, so the label switches to a colour that reads on it: dark in
    // the dark look, white in the light one.
    if (prominent_)
        fill = colours_.accentStart();
    p.fillPath(capsule, fill);
    p.strokePath(capsule, QPen(colours_.contrastInk(colours_.increaseContrast ? 0.6 : 0.14), 1));
    p.setPen(prominent_ ? (colours_.dark ? QColor(24, 20, 46) : QColor(Qt::white)) : colours_.buttonLabel());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace quillet
