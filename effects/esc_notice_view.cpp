/*
 * Draws the notice: a rounded plate with a key cap and a line of text. One number, presence_, runs
 * from 0 for hidden to 1 for fully shown and sets both opacity and scale. A change of the model's
 * visibility starts an animation in follow(), each step of which stores presence_ and asks for a
 * repaint; a change of options only repaints.
 */
#include "effects/esc_notice_view.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/brand.h"
#include "effects/esc_notice_model.h"

namespace quillet {

namespace {

QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

} // namespace

EscNoticeView::EscNoticeView(EscNoticeModel& model, bool translucent, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , translucent_(translucent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // A view made while the model is already visible starts fully shown, since no visibleChanged
    // comes to fade it in.
    presence_ = model.isVisible() ? 1 : 0;
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        presence_ = value.toDouble();
        update();
    });
    connect(&model_, &EscNoticeModel::visibleChanged, this, &EscNoticeView::follow);
    connect(&model_, &EscNoticeModel::optionsChanged, this, [this] { update(); });
    resize(sizeHint());
}

QString EscNoticeView::text() { return QCoreApplication::translate("Localizable", "Press Esc to quit this effect"); }

QFont EscNoticeView::textFont() const
{
    QFont font = this->font();
    font.setPixelSize(20);
    font.setWeight(QFont::Medium);
    return font;
}

QFont EscNoticeView::capFont() const
{
    QFont font = this->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    return font;
}

QSize EscNoticeView::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    const double textWidth = metrics.horizontalAdvance(text());
    // The row is as tall as the taller of cap and text, so a large font makes the plate grow
    // instead of overflowing it. Rounding up keeps fractional text widths from being cut.
    const double rowHeight = std::max(kCapHeight, metrics.height());
    return QSize(int(std::ceil(kPaddingX * 2 + kCapWidth + kSpacing + textWidth)),
        int(std::ceil(kPaddingY * 2 + rowHeight)));
}

// Serves both as the painted plate and, without a compositor, as the window's mask, so the two
// keep the same corners.
QPainterPath EscNoticeView::outline() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    return path;
}

void EscNoticeView::follow()
{
    const bool visible = model_.isVisible();
    fade_.stop();
    // Starts from the present value, so a reversal does not jump: hidden at 0.4 on the way in, the
    // notice goes from 0.4 to 0, over the full hide time.
    fade_.setStartValue(presence_);
    fade_.setEndValue(visible ? 1.0 : 0.0);
    fade_.setDuration(visible ? kShowMs : kHideMs);
    fade_.setEasingCurve(visible ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    fade_.start();
}

void EscNoticeView::paintCap(QPainter& painter, const QRectF& cap) const
{
    QPainterPath outline;
    outline.addRoundedRect(cap, kCapRadius, kCapRadius);
    // The shadow: the cap's outline, 2 points down, without blur.
    painter.fillPath(outline.translated(0, 2), QColor::fromRgbF(0, 0, 0, 0.35f));
    QLinearGradient fill(cap.topLeft(), cap.bottomLeft());
    fill.setColorAt(0, white(0.28));
    fill.setColorAt(1, white(0.14));
    painter.fillPath(outline, fill);
    QPainterPath border;
    // A 1-pixel pen covers half a pixel on each side of its path. Moving the path in by 0.5 keeps
    // the line inside the cap, and the radius shrinks by as much to stay parallel to the edge.
    border.addRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), kCapRadius - 0.5, kCapRadius - 0.5);
    painter.setPen(QPen(white(0.35), 1));
    painter.drawPath(border);
    painter.setFont(capFont());
    painter.setPen(white(0.92));
    painter.drawText(cap, Qt::AlignCenter, QStringLiteral("esc"));
}

void EscNoticeView::paintEvent(QPaintEvent*)
{
    if (presence_ <= 0)
        return;
    const DisplayOptions& options = model_.options();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(presence_);
    const QRectF bounds(rect());
    if (!options.reduceMotion) {
        // Goes from kHiddenScale at presence 0 to 1 at presence 1; if kHiddenScale were 0.9,
        // presence 0.5 would give 0.95. The translations around it make the plate grow from its
        // centre, not its top left corner. With reduced motion only the opacity changes.
        const double scale = kHiddenScale + (1 - kHiddenScale) * presence_;
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }

    const QPainterPath plate = outline();
    // Without a compositor nothing below shows through the window, so the plate gets a solid
    // colour, as it does when the user asks for less transparency.
    if (options.reduceTransparency || !translucent_)
        painter.fillPath(plate, QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    else
        painter.fillPath(plate, QColor::fromRgbF(float(Brand::kSmokedGlass.red()), float(Brand::kSmokedGlass.green()),
            float(Brand::kSmokedGlass.blue()), float(Brand::kSmokedGlassOpacity)));
    QPainterPath border;
    border.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5, kCornerRadius - 0.5);
    painter.setPen(QPen(white(options.increaseContrast ? 0.6 : 0.18), 1));
    painter.drawPath(border);

    const QRectF cap(kPaddingX, (bounds.height() - kCapHeight) / 2, kCapWidth, kCapHeight);
    paintCap(painter, cap);
    const double textLeft = cap.right() + kSpacing;
    painter.setFont(textFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(textLeft, 0, bounds.width() - textLeft - kPaddingX + 1, bounds.height()),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, text());
}

} // namespace quillet
