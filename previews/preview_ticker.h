// The one redraw clock of a window's moving pictures: every 33 ms it asks
// each subscribed owner that shows some of itself to repaint (15-Hz owners
// on every other tick), so a tick costs the window one repaint and one
// flush. It runs only while it has subscribers and the window can be seen,
// and it holds the window's frame cache, emptied when the window closes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "previews/preview_frame_cache.h"

namespace quillet {

class WindowVisibility;

class PreviewTicker : public QObject {
    Q_OBJECT

public:
    enum class Rate { thirty, fifteen };
    static constexpr int kIntervalMs = 33;

    // Belongs to `window` (a top-level widget) and goes with it; `visibility`
    // tells about that window, must outlive the ticker, and its change
    // callback is the ticker's from now on.
    PreviewTicker(QWidget* window, WindowVisibility& visibility);
    ~PreviewTicker() override;

    // The ticker of the window `widget` is in; none when it has none.
    static PreviewTicker* of(const QWidget* widget);

    // Subscribing again changes the rate. An owner that goes is dropped.
    void subscribe(QWidget* owner, Rate rate);
    void unsubscribe(QWidget* owner);
    bool isSubscribed(const QWidget* owner) const;

    bool isRunning() const { return timer_.isActive(); }
    // One tick, as the timer runs it.
    void tick();
    // Repaints asked for since the ticker was made.
    int updatesAsked() const { return updatesAsked_; }

    PreviewFrameCache& cache() { return cache_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Subscriber {
        QPointer<QWidget> owner;
        Rate rate;
    };
    void prune();
    void reconsider();

    QWidget* window_;
    WindowVisibility& visibility_;
    std::vector<Subscriber> subscribers_;
    QTimer timer_;
    unsigned ticks_ = 0;
    int updatesAsked_ = 0;
    PreviewFrameCache cache_;
};

} // namespace quillet
