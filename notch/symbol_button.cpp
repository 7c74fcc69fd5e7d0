/*
 * Draws one symbol in a padded square and runs a stored callback when it is clicked. The pressed
 * and released signals steer an animation of one press amount between 0 and 1. Each frame's scale
 * and colour are worked out from that amount, so a quick release fades back from wherever the
 * press had got to.
 */
#include "notch/symbol_button.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "notch/symbol_painter.h"

namespace quillet {
namespace {

// The usual ease-out curve: control points (0, 0) and (0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

double clampUnit(double v) { return std::clamp(v, 0.0, 1.0); }

} // namespace

SymbolButton::SymbolButton(std::string symbol, TextStyles::Style size, const QString& title,
    std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), size_(size), action_(std::move(action))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTitle(title);

    press_ = new QVariantAnimation(this);
    press_->setDuration(kPressMilliseconds);
    press_->setEasingCurve(easeOut());
    connect(press_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        pressAmount_ = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, &SymbolButton::pressChanged);
    connect(this, &QAbstractButton::released, this, &SymbolButton::pressChanged);
    // The action is looked up at click time, so one set later takes effect without reconnecting,
    // and an empty one is skipped.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_)
            action_();
    });
}

void SymbolButton::setSymbol(std::string symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = std::move(symbol);
    update();
}

void SymbolButton::setSymbolSize(TextStyles::Style size)
{
    if (size == size_)
        return;
    size_ = size;
    // The size hint follows the text style, so the layout has to ask for it again; a repaint alone
    // would leave the old square.
    updateGeometry();
    update();
}

void SymbolButton::setTitle(const QString& title)
{
    title_ = title;
    setAccessibleName(title);
    setToolTip(title);
}

void SymbolButton::setDisplayOptions(const DisplayOptions& options)
{
    if (options == options_)
        return;
    options_ = options;
    update();
}

void SymbolButton::setForeground(const QColor& color)
{
    if (color == foreground_)
        return;
    foreground_ = color;
    update();
}

double SymbolButton::targetScale() const { return isDown() && !options_.reduceMotion ? kPressedScale : 1.0; }

double SymbolButton::targetBrightness() const { return isDown() ? kPressedBrightness : 0.0; }

double SymbolButton::currentScale() const
{
    const double pressed = options_.reduceMotion ? 1.0 : kPressedScale;
    // Half way through a press this gives 1 + (0.94 - 1) * 0.5 = 0.97. With reduce motion it stays
    // at 1 and only the darkening shows.
    return 1.0 + (pressed - 1.0) * pressAmount_;
}

double SymbolButton::currentBrightness() const { return kPressedBrightness * pressAmount_; }

QColor SymbolButton::symbolColor() const
{
    // The shift is zero or negative, so without the clamp a dark component such as 0.03 would fall
    // to -0.03 at full press.
    const double shift = currentBrightness();
    QColor color = QColor::fromRgbF(static_cast<float>(clampUnit(foreground_.redF() + shift)),
        static_cast<float>(clampUnit(foreground_.greenF() + shift)),
        static_cast<float>(clampUnit(foreground_.blueF() + shift)));
    const double alpha = foreground_.alphaF() * (usesTertiaryStyle() ? kTertiaryOpacity : 1.0);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QSize SymbolButton::sizeHint() const
{
    // Rounded up so the symbol keeps its full size: body text gives 13 * 1.25 + 8 = 24.25, hence a
    // side of 25.
    const int side = static_cast<int>(std::ceil(TextStyles::pointSize(size_) * kLargeImageScale + 2 * kPadding));
    return {side, side};
}

void SymbolButton::pressChanged()
{
    const double target = isDown() ? 1.0 : 0.0;
    // Stopped before the start value is taken, so the new run begins at the amount now shown and
    // does not jump.
    press_->stop();
    if (pressAmount_ == target) {
        update();
        return;
    }
    press_->setStartValue(pressAmount_);
    press_->setEndValue(target);
    press_->start();
}

void SymbolButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QPointF centre = area.center();
    const double scale = currentScale();
    // Scales about the middle of the square; without the two moves the symbol would shrink towards
    // the widget's top left corner.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    SymbolPainter::paint(painter, symbol_, area, symbolColor());
}

} // namespace quillet
