/*
 * Passes requests to show, size, hover and focus an island on to its panel, and runs changes of
 * its state as Qt property animations. The panel, state and effect window are held by guarded
 * pointers, so a call that comes after one of them is gone touches no dead object. When the panel
 * is raised or takes the keyboard, the effect window is ordered under it again. The end value of
 * an animation is stored beside the animation itself, and settledOutline() reads the two together.
 */
#include "app/island_surface.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QPropertyAnimation>

#include <cmath>

#include "notch/island_panel.h"
#include "notch/island_state.h"
#include "notch/notch_effect_window.h"

namespace quillet {

namespace {

QEasingCurve islandCurve()
{
    // The segment must end at (1, 1), where a finished animation stands. With both control points
    // at height 1 the motion starts fast and slows down into its end.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.22, 1), QPointF(0.36, 1), QPointF(1, 1));
    return curve;
}

} // namespace

IslandSurface::IslandSurface(IslandPanel* panel, IslandState* state, std::shared_ptr<WindowHints> hints,
    std::function<bool()> reduceMotion)
    : panel_(panel)
    , state_(state)
    , hints_(std::move(hints))
    , reduceMotion_(std::move(reduceMotion))
{
    panel->installEventFilter(this);
}

IslandSurface::~IslandSurface() { dropEffectWindow(); }

QRect IslandSurface::windowRect(const NotchGeometry& geometry, NotchGeometry::Size size)
{
    // With centreX 960 and width 200.5 the window is 201 wide and its left edge is floor(859.75) =
    // 859.
    const int width = int(std::ceil(size.width));
    const int height = int(std::ceil(size.height));
    const int left = int(std::floor(geometry.centreX - size.width / 2));
    // y-up top edge to the window system's y-down one.
    const int top = int(std::lround(-geometry.top));
    return QRect(left, top, width, height);
}

NotchEffectWindow* IslandSurface::effectWindow() const { return effect_; }

bool IslandSurface::hasEffectWindow() const { return bool(effect_); }

bool IslandSurface::isVisible() const { return panel_ && panel_->isVisible(); }

void IslandSurface::orderOut()
{
    if (panel_)
        panel_->hide();
}

void IslandSurface::orderFront()
{
    if (!panel_)
        return;
    // The panel is shown first because restackEffectWindow() skips a hidden one, and the restack
    // comes after raise(), which changes the order.
    panel_->show();
    panel_->raise();
    restackEffectWindow();
}

void IslandSurface::setFrameSize(NotchGeometry::Size size)
{
    // Stored even without a panel, so frameSize() tells the last size asked for.
    size_ = size;
    if (panel_ && state_)
        panel_->setGeometry(windowRect(state_->geometry(), size));
}

void IslandSurface::recheckPointer()
{
    if (panel_)
        panel_->hoverView()->recheckPointer();
}

void IslandSurface::setHoverTarget(NotchGeometry::Size size)
{
    if (panel_)
        panel_->hoverView()->setTargetSize(size);
}

bool IslandSurface::isPointerInside() const { return panel_ && panel_->hoverView()->isPointerInside(); }

void IslandSurface::setAcceptsKeyboard(bool accepts)
{
    if (panel_)
        panel_->setAcceptsKeyboard(accepts);
}

void IslandSurface::animate(Animated what, double to, double seconds)
{
    animateProperty(what == Animated::openness ? "openness" : "hiddenAmount", to, seconds);
}

void IslandSurface::animateClosedWidth(double to, double seconds) { animateProperty("closedWidth", to, seconds); }

bool IslandSurface::isKey() const { return panel_ && panel_->isKey(); }

void IslandSurface::takeKeyboard()
{
    if (!panel_)
        return;
    panel_->takeKeyboard();
    restackEffectWindow();
}

void IslandSurface::giveUpKeyboard()
{
    // The panel no longer accepts focus; the window manager hands it on
    // without the panel being unmapped and placed again.
    if (panel_)
        panel_->clearFocus();
}

void IslandSurface::showEffectWindow()
{
    if (!panel_ || !state_)
        return;
    // Built once and then reused, so makeEffectLayer has to be set by now; a later change counts
    // after the window was dropped and put up again.
    if (!effect_) {
        effect_ = new NotchEffectWindow(state_->geometry(), hints_);
        // The drawings' layer; it draws nothing while there is no light.
        if (makeEffectLayer)
            effect_->setContent(makeEffectLayer(*state_));
    }
    effect_->orderBelow(panel_);
}

void IslandSurface::restackEffectWindow()
{
    if (effect_ && panel_ && panel_->isVisible())
        effect_->orderBelow(panel_);
}

void IslandSurface::placeEffectWindow()
{
    if (effect_ && state_)
        effect_->place(state_->geometry());
}

void IslandSurface::setEscapeHandler(std::function<void()> onEscape) { onEscape_ = std::move(onEscape); }

bool IslandSurface::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, which is valid for key events only. Without a handler
    // Esc goes on to the panel.
    if (watched == panel_ && event->type() == QEvent::KeyPress && onEscape_
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The one Esc handler of the note: the field below never sees it.
        auto run = onEscape_;
        // A copy runs, because the handler may itself call setEscapeHandler() and so replace the
        // stored function in the middle of its own call.
        run();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void IslandSurface::dropEffectWindow()
{
    if (!effect_)
        return;
    // The member is cleared first, so anything hide() or close() sets off already finds no effect
    // window. Deletion waits for the event loop, as the call may come from inside one of the
    // window's own events.
    NotchEffectWindow* window = effect_;
    effect_ = nullptr;
    window->hide();
    window->setContent(nullptr);
    window->close();
    window->deleteLater();
}

IslandShape IslandSurface::settledOutline() const
{
    if (!state_)
        return {};
    // While openness runs from 0 to 1 and stands at 0.3, this gives 1; with no animation left it
    // gives the current value.
    const auto settled = [this](const char* name, double now) {
        const auto it = settledTo_.find(name);
        const auto running = animations_.find(name);
        const bool moving = running != animations_.end() && running->second;
        return moving && it != settledTo_.end() ? it->second : now;
    };
    return IslandShape(settled("openness", state_->openness()), settled("closedWidth", state_->closedWidth()),
        state_->openSize(), state_->geometry());
}

void IslandSurface::animateProperty(const char* name, double to, double seconds)
{
    if (!state_)
        return;
    // Stored before the value moves, so a listener that asks for settledOutline() during the
    // change gets the new end.
    settledTo_[name] = to;
    QPointer<QPropertyAnimation>& running = animations_[name];
    if (running)
        running->stop();
    // A jump still stops the old animation above, which would otherwise go on to overwrite the
    // value.
    if (seconds <= 0 || (reduceMotion_ && reduceMotion_())) {
        state_->setProperty(name, to);
        return;
    }
    // No start value is set, so Qt starts from the property's current value and an interrupted
    // move turns without a leap. The state is the parent, so the animation cannot outlive it.
    auto* animation = new QPropertyAnimation(state_, name, state_);
    animation->setDuration(int(std::lround(seconds * 1000)));
    animation->setEasingCurve(islandCurve());
    animation->setEndValue(to);
    running = animation;
    // Deletion after the stop empties the guarded pointer in animations_, which is how
    // settledOutline() knows that nothing moves.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace quillet
