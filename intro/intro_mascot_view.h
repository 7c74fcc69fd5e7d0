// The mascot as a live picture: its own 30 Hz clock while shown and not still.
#pragma once

#include <QTimer>
#include <QWidget>

#include "core/focus_clock.h"

namespace quillet {

class IntroMascotView final : public QWidget {
    Q_OBJECT
public:
    IntroMascotView(FocusClockPtr clock, bool still, QWidget* parent = nullptr);

    double seconds() const;
    bool ticking() const { return timer_.isActive(); }
    QSize sizeHint() const override { return {90, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    FocusClockPtr clock_;
    bool still_;
    Duration start_;
    QTimer timer_;
};

} // namespace quillet
