// The scroller a persistent scroll view draws in its trailing margin: a thin
// track with a thumb, stronger on hover and while dragged. A press on the
// track makes the thumb jump under the pointer; a press on the thumb moves
// nothing until the pointer does. Decoration for assistive technology: the
// list itself is what they read.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/scroller_metrics.h"

namespace quillet {

class PersistentScrollStrip : public QWidget {
    Q_OBJECT

public:
    explicit PersistentScrollStrip(QWidget* parent = nullptr);

    void setMetrics(const ScrollerMetrics& metrics);
    const ScrollerMetrics& metrics() const { return metrics_; }
    void setIncreasedContrast(bool on);
    // Called with the content offset a drag asks for.
    void onScroll(std::function<void(double)> scroll) { scroll_ = std::move(scroll); }

    ScrollerMetrics::Pointer pointer() const;
    double thumbTop() const { return metrics_.thumbTop(height()); }
    double thumbHeight() const { return metrics_.thumbHeight(height()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drag(double y);

    ScrollerMetrics metrics_;
    bool contrast_ = false;
    bool hovering_ = false;
    std::optional<double> dragStartOffset_;
    double pressY_ = 0;
    std::function<void(double)> scroll_;
};

} // namespace quillet
