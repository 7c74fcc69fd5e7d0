/*
 * Shows the notice in a window made on demand and dropped after each fade-out. The model's visible
 * flag drives the fade in the view, while two tasks here time the rest: one holds the notice and
 * then hides it, the other starts the fade-in or closes the window after the fade-out.
 */
#include "effects/esc_notice.h"

#include <QPainterPath>
#include <QRegion>

#include <cmath>

#include "effects/esc_notice_view.h"
#include "platform/main_schedule.h"

namespace quillet {

EscNotice::EscNotice() : EscNotice(Services {}) {}

EscNotice::EscNotice(Services services)
    : services_(std::move(services))
    , model_(std::make_unique<EscNoticeModel>())
    , self_(std::make_shared<EscNotice*>(this))
{
    if (!services_.schedule)
        services_.schedule = mainThreadSchedule();
}

EscNotice::~EscNotice()
{
    // Reset first, so that a task which still runs finds its weak pointer empty and leaves the
    // notice alone.
    self_.reset();
    holdTask_.cancel();
    fadeTask_.cancel();
    closeNow();
}

void EscNotice::makeWindow()
{
    const bool translucent = services_.hasCompositor ? services_.hasCompositor() : true;
    window_ = std::make_unique<OverlayWindow>(Rect {}, translucent, false, services_.markWindow);
    view_ = new EscNoticeView(*model_, translucent);
    const QSize size = view_->sizeHint();
    window_->resize(size);
    window_->host(view_, size);
    if (!translucent) {
        // Clear corners would show black: the window takes the plate's shape.
        const QRegion whole(QRect(QPoint(0, 0), size));
        QRegion plate(view_->outline().toFillPolygon().toPolygon(), Qt::WindingFill);
        plate = plate.intersected(whole);
        window_->setMask(plate.isEmpty() ? whole : plate);
    }
}

void EscNotice::show(const ScreenInfo& screen, const DisplayOptions& options)
{
    model_->setOptions(options);
    holdTask_.cancel();
    const bool wasShowing = isShowing_;
    isShowing_ = true;
    const bool existed = window_ != nullptr;
    if (!existed)
        makeWindow();

    const QSize size = window_->size();
    // Rounded down to whole pixels: a 301-wide window on a 1920-wide screen at 0 gets 960 - 150.5
    // = 809.5, so 809.
    const Rect frame {std::floor(screen.frame.midX() - size.width() / 2.0),
        std::floor(screen.frame.minY + screen.frame.height / 2 - size.height() / 2.0), double(size.width()),
        double(size.height())};
    window_->setFrame(frame);
    window_->orderFront();

    // A click while the notice is up only moves it and restarts the hold, without another
    // announcement. During a fade-out the notice no longer counts as showing: the pending close is
    // cancelled, the window is kept and the view fades back in from where it is.
    if (!wasShowing) {
        fadeTask_.cancel();
        if (services_.announcer)
            services_.announcer->announce(EscNoticeView::text());
        if (existed) {
            model_->setVisible(true);
        } else {
            // A new window fades in rather than appearing at once.
            std::weak_ptr<EscNotice*> weak = self_;
            fadeTask_ = Task::start(services_.schedule, kFadeInDelay, Duration::zero(), [weak] {
                if (auto self = weak.lock())
                    (*self)->model_->setVisible(true);
            });
        }
    }
    std::weak_ptr<EscNotice*> weak = self_;
    holdTask_ = Task::start(services_.schedule, kHold, Duration::zero(), [weak] {
        if (auto self = weak.lock())
            (*self)->hide(true);
    });
}

void EscNotice::hide(bool animated)
{
    holdTask_.cancel();
    if (!window_)
        return;
    fadeTask_.cancel();
    isShowing_ = false;
    if (!animated) {
        closeNow();
        return;
    }
    model_->setVisible(false);
    std::weak_ptr<EscNotice*> weak = self_;
    fadeTask_ = Task::start(services_.schedule, kFadeOut, Duration::zero(), [weak] {
        if (auto self = weak.lock())
            (*self)->closeNow();
    });
}

void EscNotice::closeNow()
{
    fadeTask_.cancel();
    isShowing_ = false;
    // Set even without a window: a view made later takes its starting state from the model and
    // must begin hidden to fade in.
    model_->setVisible(false);
    if (!window_)
        return;
    std::unique_ptr<OverlayWindow> window = std::move(window_);
    view_ = nullptr;
    // The view is the window's own: it goes with it.
    QWidget* content = window->content();
    window->orderOut();
    delete content;
}

} // namespace quillet
