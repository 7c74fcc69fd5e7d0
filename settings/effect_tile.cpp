/*
 * Draws a picture above a title as one checkable button, with an optional second button that tries
 * the option. The picture comes from a callback, so the tile knows only its size: a fixed height,
 * or the width divided by the aspect. Size hints, painting and the try button's place all start
 * from pictureHeight(), so they agree. resizeEvent() places the try button, and titleRect() then
 * ends the title before it.
 */
#include "settings/effect_tile.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "notch/symbol_painter.h"
#include "notch/text_styles.h"
#include "settings/picture_button_accessible.h"
#include "settings/settings_texts.h"

namespace quillet {
namespace {

constexpr int kTileWidth = 160;
// The check mark's side (the title 3 size) and its inset from the corner.
constexpr double kCheck = 18;
constexpr double kCheckInset = 8;

// The pixmap is made in device pixels but painted in logical ones: at a ratio of 2 it has 20 x 20
// pixels and is still drawn as 10 x 10. The painter must end before the pixmap is handed on.
QIcon playIcon(const QColor& colour, qreal dpr)
{
    constexpr int kSide = 10;
    QPixmap pixmap(QSize(kSide, kSide) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    SymbolPainter::paint(painter, "play.fill", QRectF(0, 0, kSide, kSide), colour);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

EffectTile::EffectTile(
    const QString& id, const QString& title, const QString& hint, std::optional<TileTry> tryIt, QWidget* parent)
    : QAbstractButton(parent)
{
    PictureButtonAccessible::install();
    setObjectName(id);
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(hint);
    setCheckable(true);
    setProperty(PictureButtonAccessible::kSelected, false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFont(TextStyles::font(TextStyles::Style::callout));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Layouts ask for heightForWidth() only when the policy says so; without it the tile's height
    // would not follow its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (tryIt) {
        try_ = new QToolButton(this);
        try_->setText(SettingsTexts::localized("Try It"));
        try_->setIcon(playIcon(palette().color(QPalette::ButtonText), devicePixelRatioF()));
        try_->setIconSize(QSize(10, 10));
        try_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        try_->setAccessibleName(SettingsTexts::localized("Try It, ") + title);
        try_->setToolTip(tryIt->help);
        // Its own small font: the tile's turns semibold when selected.
        try_->setFont(TextStyles::font(TextStyles::Style::footnote));
        try_->setCursor(Qt::ArrowCursor);
        // The button is a child widget that takes its own clicks, so trying an option does not
        // also choose it.
        connect(try_, &QToolButton::clicked, this, std::move(tryIt->action));
    }
}

// Sets the check state and the accessibility property together. A click flips only the check
// state, so the owner must call this afterwards to bring the two back in line.
void EffectTile::setSelected(bool selected)
{
    setChecked(selected);
    setProperty(PictureButtonAccessible::kSelected, selected);
    update();
}

void EffectTile::setPicture(Picture picture)
{
    picture_ = std::move(picture);
    update();
}

void EffectTile::setAspect(double aspect)
{
    aspect_ = aspect;
    updateGeometry();
    update();
}

void EffectTile::setPictureHeight(std::optional<double> height)
{
    height_ = height;
    updateGeometry();
    update();
}

// A fixed height wins over the aspect. Negative or non-finite values give 0, and the picture is
// then not painted. A width of 160 at aspect 1.6 gives 100.
double EffectTile::pictureHeight(double width) const
{
    if (height_)
        return std::isfinite(*height_) ? std::max(*height_, 0.0) : 0.0;
    return aspect_ > 0 && std::isfinite(aspect_) ? std::max(width, 0.0) / aspect_ : 0.0;
}

int EffectTile::titleHeight() const
{
    const int text = QFontMetrics(font()).height();
    // The line is at least as tall as the try button, so the button never reaches up into the
    // picture.
    return std::max(text, try_ ? try_->sizeHint().height() : 0);
}

QRectF EffectTile::pictureRect() const { return {0, 0, double(width()), pictureHeight(width())}; }

QRectF EffectTile::titleRect() const
{
    const QRectF picture = pictureRect();
    // Relies on the place resizeEvent() gave the button, and leaves 6 pixels between the two.
    const double right = try_ ? try_->geometry().left() - 6.0 : double(width());
    return {0, picture.bottom() + kTitleGap, std::max(right, 0.0), double(titleHeight())};
}

int EffectTile::heightForWidth(int width) const
{
    // Rounded up so that the title is not cut: 160 at aspect 3 is 53.3, which takes 54.
    return int(std::ceil(pictureHeight(width))) + kTitleGap + titleHeight();
}

// Laid out at a width, the tile asks for the height its picture takes there.
QSize EffectTile::sizeHint() const { return {kTileWidth, heightForWidth(width() > 0 ? width() : kTileWidth)}; }

// At width 0 an aspect gives no picture height, so only the gap and the title count; a fixed
// height still adds to them.
QSize EffectTile::minimumSizeHint() const { return {0, heightForWidth(0)}; }

void EffectTile::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The size hint depends on the width, so a change of height alone needs no new layout pass.
    if (event->oldSize().width() != width())
        updateGeometry();
    if (try_) {
        const QSize s = try_->sizeHint();
        const double top = pictureHeight(width()) + kTitleGap;
        // Centred on the title line: a line of 20 with a button of 16 puts the button 2 below the
        // line's top.
        try_->setGeometry(width() - s.width(), int(top + (titleHeight() - s.height()) / 2.0), s.width(), s.height());
    }
}

// Tries the full size first and returns the first that fits. If none does, the smallest tried is
// returned and the caller has to elide. For 12 points and a scale of 0.8 the limit is 9.6, so the
// sizes are 12, 11.5, 11, 10.5 and 10.
QFont EffectTile::fittedFont(const QFont& font, const QString& text, double width, double minScale)
{
    QFont fitted = font;
    const double full = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    const bool pixels = font.pixelSize() > 0;
    // Half-point steps down to the smallest scale.
    for (double size = full; size >= full * minScale - 1e-9; size -= 0.5) {
        // A font holds either a pixel or a point size, so the new size is set in the unit the font
        // came with.
        if (pixels)
            fitted.setPixelSize(std::max(1, int(std::lround(size))));
        else
            fitted.setPointSizeF(size);
        if (QFontMetricsF(fitted).horizontalAdvance(text) <= width)
            return fitted;
    }
    return fitted;
}

QFont EffectTile::titleFont() const
{
    QFont f = font();
    f.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    return f;
}

void EffectTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor accent = palette().color(QPalette::Highlight);
    const bool selected = isChecked();
    const QRectF picture = pictureRect();
    // With no visible picture the outline, check mark and focus ring are left out too, and only
    // the title is drawn.
    if (picture.width() >= 1 && picture.height() >= 1) {
        QPainterPath shape;
        shape.addRoundedRect(picture, kRadius, kRadius);
        painter.save();
        painter.setClipPath(shape);
        if (picture_)
            picture_(painter, picture);
        // The outline lies inside the shape: a pen centred on the inset edge.
        const double line = selected ? kSelectedLine : 1.0;
        QColor edge = selected ? accent : ink;
        if (!selected)
            edge.setAlphaF(0.12f);
        QPainterPath inner;
        // The radius shrinks with the inset so the corners stay parallel: a line of 1 is inset by
        // 0.5 and its radius is 0.5 smaller.
        const double r = std::max(kRadius - line / 2, 0.0);
        inner.addRoundedRect(picture.adjusted(line / 2, line / 2, -line / 2, -line / 2), r, r);
        painter.setPen(QPen(edge, line));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(inner);
        if (underMouse() || isDown()) {
            QColor veil = Qt::white;
            veil.setAlphaF(isDown() ? 0.12f : 0.06f);
            painter.fillPath(shape, veil);
        }
        // Ends the clip to the rounded shape before the check mark and focus ring are drawn.
        painter.restore();
        if (selected)
            SymbolPainter::paintPalette(painter, "checkmark.circle.fill",
                QRectF(picture.left() + kCheckInset, picture.top() + kCheckInset, kCheck, kCheck), Qt::white, accent);
        if (hasFocus()) {
            painter.setPen(QPen(accent, 2, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(picture.adjusted(6, 6, -6, -6), kRadius - 4, kRadius - 4);
        }
    }
    const QRectF title = titleRect();
    // Shrinking comes first and eliding is the last resort, both measured with the weight that is
    // drawn, since semibold text is usually wider.
    const QFont f = fittedFont(titleFont(), text(), title.width());
    painter.setFont(f);
    painter.setPen(ink);
    // Beside a try button the title keeps to the leading edge; alone it is centred.
    painter.drawText(title, Qt::AlignVCenter | (try_ ? Qt::AlignLeft : Qt::AlignHCenter),
        QFontMetricsF(f).elidedText(text(), Qt::ElideRight, title.width()));
}

} // namespace quillet
