/*
 * A widget that draws the day's rounds as rows of capsule bars and animates changes to them.
 * display_ holds the values to reach, shown_ those being painted and from_ those a running change
 * started at. setDisplay() either jumps to the new values or starts the animation, whose ticks go
 * through showValues() to blend from_ into the target and ask for a repaint. Cell positions are
 * worked out from the current width whenever they are needed, so a resize leaves nothing stale.
 */
#include "notch/round_bars.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quillet {
namespace {

// The curve sets off at about 1.7 times the even pace (1 / 0.58) and flattens to a stop, so a bar
// reacts at once and settles gently.
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// NaN is tested first because std::clamp would hand it back unchanged, and it would then spread
// into the bar widths. Infinite values end at 0 or 1.
double clampUnit(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

std::vector<double> clamped(const std::vector<double>& values)
{
    std::vector<double> result;
    result.reserve(values.size());
    for (double v : values)
        result.push_back(clampUnit(v));
    return result;
}

// The bars are one element for the screen reader: "Rounds", with the day's count as its value.
class RoundBarsAccessible final : public QAccessibleWidget {
public:
    explicit RoundBarsAccessible(RoundBars* bars) : QAccessibleWidget(bars, QAccessible::Indicator) {}

    QString text(QAccessible::Text t) const override
    {
        // The cast holds because accessibleFactory() creates this object for a RoundBars only.
        const auto* bars = static_cast<const RoundBars*>(widget());
        switch (t) {
        case QAccessible::Name:
            return QCoreApplication::translate("Localizable", "Rounds");
        case QAccessible::Value:
            return bars->display().dayText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

// Qt asks the factory about objects of other classes as well; null leaves those to their usual
// interface.
QAccessibleInterface* accessibleFactory(const QString&, QObject* object)
{
    if (auto* bars = qobject_cast<RoundBars*>(object))
        return new RoundBarsAccessible(bars);
    return nullptr;
}

} // namespace

RoundBars::RoundBars(const TimerDisplay& display, QWidget* parent)
    : QWidget(parent), display_(display), shown_(clamped(display.segments))
{
    // The first instance installs the factory for the whole program, and later ones skip it.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    change_ = new QVariantAnimation(this);
    change_->setDuration(kChangeMilliseconds);
    change_->setEasingCurve(easeOut());
    // The animation runs a plain 0 to 1 rather than the values themselves, so one animation serves
    // however many bars there are.
    change_->setStartValue(0.0);
    change_->setEndValue(1.0);
    connect(change_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) { showValues(t.toDouble()); });
}

void RoundBars::setDisplay(const TimerDisplay& display)
{
    // Both comparisons must come before display_ is replaced. The new display is stored even when
    // the segments match, since the screen reader takes the day's text from it.
    const bool sameSegments = display.segments == display_.segments;
    const bool sameRows = display.segments.size() == display_.segments.size();
    display_ = display;
    if (sameSegments)
        return;
    // Stopping leaves shown_ where the bars stand halfway, which is where the next change begins.
    change_->stop();
    if (!sameRows)
        updateGeometry();
    // A running round creeps on by a fraction of a pixel each second; only
    // a change that can be seen moving is worth half a second of frames.
    if (options_.reduceMotion || !isVisible() || !movesVisibly(clamped(display_.segments))) {
        shown_ = clamped(display_.segments);
        update();
        return;
    }
    // New rounds grow from empty; the others move on from where they are drawn.
    from_ = shown_;
    // Going from 4 rounds to 5 adds a fifth start value of 0; going from 5 to 4 drops the last.
    from_.resize(display_.segments.size(), 0.0);
    change_->start();
}

bool RoundBars::movesVisibly(const std::vector<double>& to) const
{
    // A bar that appears or goes counts as visible whatever its value.
    if (to.size() != shown_.size())
        return true;
    // The cells share one width, so the first stands for them all.
    const double cell = cellRect(0, 0).width();
    // One device pixel in widget units. At ratio 2 it is 0.5, so on a bar 60 wide a step of 0.008
    // (0.48) jumps and one of 0.01 (0.6) is animated.
    const double pixel = 1.0 / std::max(devicePixelRatioF(), 1.0);
    for (std::size_t i = 0; i < to.size(); ++i)
        if (std::abs(to[i] - shown_[i]) * cell >= pixel)
            return true;
    return false;
}

void RoundBars::showValues(double t)
{
    const std::vector<double> to = clamped(display_.segments);
    // After a change in the number of rounds, this is where shown_ takes on the new count.
    shown_.resize(to.size(), 0.0);
    for (std::size_t i = 0; i < to.size(); ++i) {
        const double from = i < from_.size() ? from_[i] : 0.0;
        // From 0.2 to 0.6, a t of 0.5 shows 0.4.
        shown_[i] = from + (to[i] - from) * t;
    }
    update();
}

void RoundBars::setFill(const QColor& fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    update();
}

void RoundBars::setTrack(const QColor& track)
{
    if (track == track_)
        return;
    track_ = track;
    update();
}

void RoundBars::setDisplayOptions(const DisplayOptions& options)
{
    options_ = options;
    // Stopping alone would leave the bars halfway, so the end values are shown straight after.
    if (options_.reduceMotion && change_->state() == QAbstractAnimation::Running) {
        change_->stop();
        showValues(1.0);
    }
}

bool RoundBars::isAnimating() const { return change_->state() == QAbstractAnimation::Running; }

int RoundBars::rowCount() const
{
    const auto n = display_.segments.size();
    // Rounds up: if a row held 4, 5 segments would give (5 + 3) / 4 = 2 rows. No segments give 0.
    return static_cast<int>((n + TimerDisplay::kSegmentsPerRow - 1) / TimerDisplay::kSegmentsPerRow);
}

int RoundBars::columnCount() const
{
    // A first row that is not full has fewer columns, so its bars share the whole width. Later
    // rows keep the first row's columns.
    return static_cast<int>(std::min(display_.segments.size(), TimerDisplay::kSegmentsPerRow));
}

QRectF RoundBars::cellRect(int row, int column) const
{
    const int columns = columnCount();
    // With no segments there are no rows, so this also returns before the division by `columns`
    // below.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns)
        return {};
    // With 4 columns and a spacing of 4, a width of 160 leaves (160 - 12) / 4 = 37 for a bar. A
    // widget narrower than its gaps gets 0, which paintEvent() skips.
    const double cell = std::max(0.0, (width() - kColumnSpacing * (columns - 1)) / columns);
    const double leading = column * (cell + kColumnSpacing);
    // Columns run from the leading edge: the right one in right-to-left languages.
    const double x = isRightToLeft() ? width() - leading - cell : leading;
    return {x, row * (kBarHeight + kRowSpacing), cell, kBarHeight};
}

bool RoundBars::hasBar(int row, int column) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return false;
    const auto index = static_cast<std::size_t>(row) * TimerDisplay::kSegmentsPerRow + static_cast<std::size_t>(column);
    // Settles both a short last row and a row past the end, so the row needs no upper check above.
    return index < display_.segments.size();
}

double RoundBars::shownValue(int row, int column) const
{
    if (!hasBar(row, column))
        return 0;
    const auto index = static_cast<std::size_t>(row) * TimerDisplay::kSegmentsPerRow + static_cast<std::size_t>(column);
    // Until the first tick after rounds were added, shown_ can be shorter than the segments; the
    // new bars then read as empty.
    return index < shown_.size() ? shown_[index] : 0.0;
}

QSize RoundBars::sizeHint() const
{
    const int rows = rowCount();
    // Without rows the formula would count minus one gap, hence the separate 0.
    const double height = rows == 0 ? 0 : rows * kBarHeight + (rows - 1) * kRowSpacing;
    return {160, static_cast<int>(std::ceil(height))};
}

// The bars may shrink to any width, but the height is kept in full so that no row is cut off.
QSize RoundBars::minimumSizeHint() const { return {0, sizeHint().height()}; }

void RoundBars::paintEvent(QPaintEvent*)
{
    if (display_.segments.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (!hasBar(row, column))
                continue;
            const QRectF cell = cellRect(row, column);
            if (cell.width() <= 0)
                continue;
            // Half the height as radius turns the ends into half circles.
            const double radius = cell.height() / 2;
            QPainterPath capsule;
            capsule.addRoundedRect(cell, radius, radius);
            painter.fillPath(capsule, track_);
            const double done = shownValue(row, column) * cell.width();
            if (done <= 0)
                continue;
            // The filled part starts at the leading edge and is cut by the capsule.
            painter.save();
            // The clip is confined by save() and restore(); left in place, it would cut off the
            // next bar's track.
            painter.setClipPath(capsule);
            QPainterPath part;
            // Mirrors cellRect(): in right-to-left languages the fill grows from the right end, so
            // its left edge moves instead.
            const double x = isRightToLeft() ? cell.right() - done : cell.left();
            part.addRoundedRect(QRectF(x, cell.top(), done, cell.height()), radius, radius);
            painter.fillPath(part, fill_);
            painter.restore();
        }
    }
}

} // namespace quillet
