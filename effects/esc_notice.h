// The small notice that tells the user Esc ends the effect. A click during a
// show brings it up centred on the clicked screen; it stays 2.5 s after the
// last click and fades out. It never takes the keyboard or the mouse and is
// announced to screen readers each time it comes up. Main thread only.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>

#include "core/display_options.h"
#include "core/task.h"
#include "effects/esc_notice_model.h"
#include "effects/overlay_window.h"
#include "platform/announcer.h"
#include "platform/screens.h"

namespace quillet {

class EscNoticeView;

class EscNotice {
public:
    static constexpr Duration kHold = Duration::milliseconds(2500);
    static constexpr Duration kFadeInDelay = Duration::milliseconds(40);
    static constexpr Duration kFadeOut = Duration::milliseconds(400);

    struct Services {
        Schedule schedule;
        // Optional.
        std::shared_ptr<Announcer> announcer;
        // Optional. True when empty.
        std::function<bool()> hasCompositor;
        // Optional. Hints for the window before it is mapped.
        OverlayWindow::Mark markWindow;
    };

    EscNotice();
    explicit EscNotice(Services services);
    ~EscNotice();
    EscNotice(const EscNotice&) = delete;
    EscNotice& operator=(const EscNotice&) = delete;

    // Left out of screen capture; X11 has no way to, so it is only kept.
    bool hideFromCapture = false;

    EscNoticeModel& model() { return *model_; }
    // On `screen`, with the options it is drawn with; restarts the hold.
    void show(const ScreenInfo& screen, const DisplayOptions& options);
    void hide(bool animated);

    // Between a show and the start of its hide.
    bool isShowing() const { return isShowing_; }
    // Its window is up (also while it fades out).
    bool isShown() const { return window_ != nullptr; }
    OverlayWindow* window() const { return window_.get(); }
    EscNoticeView* view() const { return view_; }

private:
    void makeWindow();
    void closeNow();

    Services services_;
    std::unique_ptr<EscNoticeModel> model_;
    std::unique_ptr<OverlayWindow> window_;
    EscNoticeView* view_ = nullptr;
    Task holdTask_;
    Task fadeTask_;
    bool isShowing_ = false;
    // Tasks hold the notice weakly.
    std::shared_ptr<EscNotice*> self_;
};

} // namespace quillet
