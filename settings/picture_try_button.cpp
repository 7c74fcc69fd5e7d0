/*
 * Paints a rounded button over a blurred shadow that is kept between repaints, and runs a stored
 * command on click. The widget is larger than its visible shape by kMargin on each side; shapeRect
 * gives the inner shape, which painting, hit testing and the shadow share. The shadow is drawn as
 * an alpha mask in device pixels, blurred by blurAlpha, and tinted when painted.
 */
#include "settings/picture_try_button.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "notch/text_styles.h"
#include "settings/settings_texts.h"

namespace quillet {
namespace {

// One running-sum box pass of `radius` along rows (step 1) or columns.
void boxPass(QImage& alpha, int radius, bool rows)
{
    // Works on one byte per pixel and writes in place. That is possible because the line's
    // original values are already summed in `in` before the first write.
    const int w = alpha.width(), h = alpha.height();
    const int lines = rows ? h : w, length = rows ? w : h;
    std::vector<int> in(std::size_t(length) + 1);
    const qsizetype stride = alpha.bytesPerLine();
    uchar* bits = alpha.bits();
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> uchar& { return rows ? bits[line * stride + i] : bits[i * stride + line]; };
        // Prefix sums: a window's sum is two reads.
        in[0] = 0;
        for (int i = 0; i < length; ++i)
            in[std::size_t(i) + 1] = in[std::size_t(i)] + at(i);
        const int span = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            const int from = std::max(i - radius, 0), to = std::min(i + radius + 1, length);
            // Divides by the full span even where the window is cut off at an end, so pixels
            // outside count as 0. With radius 1, a line of 255, 255, 255 gives (510 + 1) / 3 = 170
            // at its first pixel and 255 in the middle. Adding span / 2 rounds to nearest.
            at(i) = uchar((in[std::size_t(to)] - in[std::size_t(from)] + span / 2) / span);
        }
    }
}

} // namespace

PictureTryButton::PictureTryButton(
    AppCommand command, const QString& help, std::function<void(const AppCommand&)> perform, QWidget* parent)
    : QAbstractButton(parent)
    , command_(std::move(command))
    , perform_(std::move(perform))
{
    setText(SettingsTexts::localized("Try it"));
    setToolTip(help);
    setFont(TextStyles::font(TextStyles::Style::body, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reads command_ at the time of the click, so setCommand takes effect without a new
    // connection.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (perform_)
            perform_(command_);
    });
}

void PictureTryButton::blurAlpha(QImage& alpha, double sigma)
{
    // The negated comparison turns away NaN as well as zero and negative values. Other formats are
    // left alone because boxPass takes each pixel as one byte.
    if (alpha.isNull() || alpha.format() != QImage::Format_Alpha8 || !(sigma > 0) || !std::isfinite(sigma))
        return;
    // Three boxes of width d give a variance of 3 (d² − 1) / 12 = σ².
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, radius, true);
        boxPass(alpha, radius, false);
    }
}

QSize PictureTryButton::sizeHint() const
{
    const int words = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    return {words + 2 * kPadding + 2 * kMargin, kHeight + 2 * kMargin};
}

QRectF PictureTryButton::shapeRect() const
{
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

bool PictureTryButton::hitButton(const QPoint& pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(shapeRect(), kRadius, kRadius);
    // Tests the pixel's centre, not its top-left corner. Pixel (10, 10) lies in the corner of
    // shapeRect but outside the rounding, so a click there misses.
    return shape.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

const QImage& PictureTryButton::shadow()
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // The mask depends on the widget's size and the pixel ratio alone, so hover, press and focus
    // changes reuse it.
    if (shadow_.size() == pixels && shadow_.devicePixelRatio() == dpr)
        return shadow_;
    shadow_ = QImage(pixels, QImage::Format_Alpha8);
    // Set before painting, so that shapeRect and the radii can be used in logical units.
    shadow_.setDevicePixelRatio(dpr);
    shadow_.fill(0);
    {
        // The painter's block ends before the blur, which needs the finished pixels and direct
        // access to them.
        QPainter painter(&shadow_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 255));
        painter.drawRoundedRect(shapeRect().translated(0, kShadowDrop), kRadius, kRadius);
    }
    // The blur counts device pixels: 4 points at a ratio of 2 are a sigma of 8.
    blurAlpha(shadow_, kShadowBlur * dpr);
    return shadow_;
}

void PictureTryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The alpha image tints with the pen: black at 0.35.
    painter.setOpacity(0.35);
    painter.setPen(Qt::black);
    painter.drawImage(QPointF(0, 0), shadow());
    painter.setOpacity(1);

    const QRectF shape = shapeRect();
    QPainterPath path;
    path.addRoundedRect(shape, kRadius, kRadius);
    // Pressed wins over hovered, since the pointer is usually over the button during a press.
    const double grey = isDown() ? 0.3 : underMouse() ? 0.27 : 0.23;
    painter.fillPath(path, QColor::fromRgbF(float(grey), float(grey), float(grey)));
    QPainterPath edge;
    // Inset by half the pen's width, so the 1 point line falls inside the shape and not across its
    // border.
    edge.addRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(path);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(shape, Qt::AlignCenter, text());
}

} // namespace quillet
