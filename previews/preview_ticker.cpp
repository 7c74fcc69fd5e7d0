/*
 * Repaints moving pictures from one timer. Subscribing, unsubscribing, a visibility change and a
 * tick all end in reconsider(), which starts or stops that timer. Owners are held by QPointer, so
 * a destroyed one turns null and tick() prunes it before the others are used. Hiding the window
 * drops the kept frames, GL objects and wildfire pictures.
 */
#include "previews/preview_ticker.h"

#include <QEvent>

#include <algorithm>

#include "platform/window_visibility.h"
#include "previews/preview_gl.h"
#include "previews/wildfire_preview.h"

namespace quillet {

PreviewTicker::PreviewTicker(QWidget* window, WindowVisibility& visibility)
    : QObject(window)
    , window_(window)
    , visibility_(visibility)
{
    // of() finds the ticker by this name among the window's direct children.
    setObjectName(QStringLiteral("previewTicker"));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &PreviewTicker::tick);
    visibility_.setOnChange([this](bool) { reconsider(); });
    if (window_)
        window_->installEventFilter(this);
}

// The callback captures `this` and the visibility object outlives the ticker, so it must be
// cleared here.
PreviewTicker::~PreviewTicker() { visibility_.setOnChange({}); }

PreviewTicker* PreviewTicker::of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<PreviewTicker*>(QStringLiteral("previewTicker"), Qt::FindDirectChildrenOnly);
}

void PreviewTicker::subscribe(QWidget* owner, Rate rate)
{
    if (!owner)
        return;
    prune();
    const auto found = std::find_if(
        subscribers_.begin(), subscribers_.end(), [&](const Subscriber& s) { return s.owner == owner; });
    if (found != subscribers_.end())
        found->rate = rate;
    else
        subscribers_.push_back({owner, rate});
    reconsider();
}

void PreviewTicker::unsubscribe(QWidget* owner)
{
    subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(),
                           [&](const Subscriber& s) { return s.owner == owner || !s.owner; }),
        subscribers_.end());
    reconsider();
}

bool PreviewTicker::isSubscribed(const QWidget* owner) const
{
    return std::any_of(
        subscribers_.begin(), subscribers_.end(), [&](const Subscriber& s) { return s.owner == owner; });
}

void PreviewTicker::prune()
{
    subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(),
                           [](const Subscriber& s) { return !s.owner; }),
        subscribers_.end());
}

void PreviewTicker::tick()
{
    prune();
    // The count starts at 0, so fifteen-rate owners are served on ticks 0, 2, 4 and so on, 66 ms
    // apart.
    const bool even = ticks_++ % 2 == 0;
    for (const Subscriber& s : subscribers_) {
        if (s.rate == Rate::fifteen && !even)
            continue;
        // Scrolled out of view or hidden: nothing of it would show.
        if (s.owner->visibleRegion().isEmpty())
            continue;
        // update() queues a paint and returns, so no owner paints inside this loop.
        s.owner->update();
        ++updatesAsked_;
    }
    // Stops the timer if pruning left no subscriber.
    reconsider();
}

void PreviewTicker::reconsider()
{
    const bool run = !subscribers_.empty() && visibility_.isVisible();
    // Starting an active QTimer restarts its interval, so without the isActive() test frequent
    // calls could keep putting the tick off.
    if (run && !timer_.isActive())
        timer_.start();
    else if (!run && timer_.isActive())
        timer_.stop();
}

bool PreviewTicker::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the window hides it: its frames are not worth keeping.
    if (watched == window_ && event->type() == QEvent::Hide) {
        cache_.clear();
        PreviewGL::dropKept();
        WildfirePreview::clearKept();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillet
