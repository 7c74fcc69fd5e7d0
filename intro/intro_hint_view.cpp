/*
 * Sizes and paints a capsule-shaped hint whose fixed size comes from its own text and font.
 * sizeHint adds the margins and capsuleRect takes the outer one off again for painting, so both
 * must use the same constants.
 */
#include "intro/intro_hint_view.h"

#include <QPainter>
#include <QPainterPath>

#include "notch/text_styles.h"

namespace quillet {

namespace {

constexpr int kOuter = 12;
constexpr int kSide = 16;
constexpr int kTopBottom = 9;

} // namespace

IntroHintView::IntroHintView(QWidget* parent)
    : QWidget(parent)
{
    setFont(TextStyles::font(TextStyles::Style::callout));
    setAccessibleName(text());
    // Measured after setFont, since sizeHint reads font().
    setFixedSize(sizeHint());
}

QString IntroHintView::text() const { return tr("Hover the notch for more settings"); }

void IntroHintView::setColours(const IntroColours& colours)
{
    colours_ = colours;
    update();
}

QSize IntroHintView::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Adds 2 * (16 + 12) = 56 to the text's width and 2 * (9 + 12) = 42 to its height.
    return {metrics.horizontalAdvance(text()) + 2 * (kSide + kOuter), metrics.height() + 2 * (kTopBottom + kOuter)};
}

QRectF IntroHintView::capsuleRect() const
{
    return QRectF(rect()).adjusted(kOuter, kOuter, -kOuter, -kOuter);
}

void IntroHintView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = capsuleRect();
    QPainterPath capsule;
    // A radius of half the height makes the ends full half circles.
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, colours_.hintFill());
    p.strokePath(capsule, QPen(colours_.contrastInk(0.14), 1));
    p.setPen(colours_.dark ? QColor(Qt::white) : QColor(Qt::black));
    p.drawText(r, Qt::AlignCenter, text());
}

} // namespace quillet
