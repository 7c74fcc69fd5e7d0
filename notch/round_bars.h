// One thin capsule per round of the cycle, filled as far as that round has
// gone, in rows of at most eight. The cells share the width, so two rounds
// make two wide bars and eight make eight narrow ones; a shorter last row
// keeps the first row's columns.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <vector>

#include "core/display_options.h"
#include "timer/timer_display.h"

class QVariantAnimation;

namespace quillet {

class RoundBars : public QWidget {
    Q_OBJECT

public:
    static constexpr double kBarHeight = 4;
    static constexpr double kColumnSpacing = 6;
    static constexpr double kRowSpacing = 5;
    static constexpr int kChangeMilliseconds = 500;

    explicit RoundBars(const TimerDisplay& display, QWidget* parent = nullptr);

    // A change of the segments animates (at once with reduce motion, while
    // hidden, or when no bar would move by a pixel).
    void setDisplay(const TimerDisplay& display);
    void setFill(const QColor& fill);
    void setTrack(const QColor& track);
    void setDisplayOptions(const DisplayOptions& options);

    const TimerDisplay& display() const { return display_; }
    const QColor& fill() const { return fill_; }
    const QColor& track() const { return track_; }

    int rowCount() const;
    int columnCount() const;
    // The cell of row `row`, column `column` in this widget, whether or not a
    // round is there; an empty rectangle outside the grid.
    QRectF cellRect(int row, int column) const;
    // Whether a bar is drawn in that cell (a shorter last row leaves the rest clear).
    bool hasBar(int row, int column) const;
    // The fill of that bar on the current frame, 0...1.
    double shownValue(int row, int column) const;
    // Whether the segments are moving to new values.
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool movesVisibly(const std::vector<double>& to) const;
    void showValues(double t);

    TimerDisplay display_;
    QColor fill_ = Qt::white;
    QColor track_ = QColor::fromRgbF(1, 1, 1, 0.14f);
    DisplayOptions options_;
    std::vector<double> from_;
    std::vector<double> shown_;
    QVariantAnimation* change_ = nullptr;
};

} // namespace quillet
