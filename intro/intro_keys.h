// The play-effect shortcut's key caps in a row that press themselves with
// the keys loop; a click holds them all down and presses once on release.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "core/focus_clock.h"
#include "core/intro_beats.h"
#include "core/intro_key_cap.h"
#include "intro/intro_key_hold.h"
#include "intro/intro_loop_clock.h"

namespace quillet {

class IntroKeys final : public QWidget {
    Q_OBJECT
public:
    using RunSource = IntroLoopClock::RunSource;

    IntroKeys(FocusClockPtr clock, RunSource run, std::function<void()> press, QWidget* parent = nullptr);

    void setCaps(std::vector<IntroKeyCap> caps);
    const std::vector<IntroKeyCap>& caps() const { return caps_; }
    void setDark(bool dark);
    // How many caps from the left are drawn down now.
    int downCount() const;
    void refreshTimer() { loop_->refresh(); }
    bool ticking() const { return loop_->ticking(); }

    // The legend's font, shrunk until it fits the face.
    static QFont legendFont(const IntroKeyCap& cap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintFace(QPainter& p, const IntroKeyCap& cap, const QRectF& picture, bool down) const;

    IntroLoopClock* loop_;
    std::function<void()> press_;
    std::vector<IntroKeyCap> caps_;
    bool dark_ = false;
    IntroKeyHold hold_;
};

} // namespace quillet
