/*
 * Turns the intro's state into a backdrop, one child page per step, a button and a leave sheet.
 * Each changed() signal runs stateChanged(), which moves the backdrop's density, swaps the page if
 * needed, then refreshes colours, visibility, fades and the frame timer. Input goes the other way,
 * through callbacks or the state's setters, and a change of state comes back by the same signal.
 */
#include "intro/intro_view.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/intro_beats.h"
#include "intro/intro_break_page.h"
#include "intro/intro_capsule_button.h"
#include "intro/intro_effects_page.h"
#include "intro/intro_esc_page.h"
#include "intro/intro_keys_page.h"
#include "intro/intro_leave_sheet.h"
#include "intro/intro_state.h"
#include "intro/intro_welcome_page.h"
#include "platform/announcer.h"

namespace quillet {

namespace {

constexpr int kDenseMilliseconds = 800;
constexpr int kPageFadeOutMilliseconds = 800;
constexpr int kPageFadeInMilliseconds = 1200;

QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

IntroView::IntroView(IntroState& state, IntroActions actions, IntroEnvironment environment, QWidget* parent)
    : QWidget(parent), state_(state), actions_(std::move(actions)), environment_(std::move(environment)),
      start_(environment_.now())
{
    // paintEvent() covers the whole widget with the frame image, so Qt need not clear the ground
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 40);
    column->setSpacing(0);
    // The window's size is fixed by the intro; the pages' wrapped texts
    // would otherwise ask for their narrowest, tallest form.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    pageArea_ = new QWidget(this);
    auto* area = new QVBoxLayout(pageArea_);
    area->setContentsMargins(0, 0, 0, 0);
    // applyPageOpacity() casts this effect without a check, so its type must not change.
    pageArea_->setGraphicsEffect(new QGraphicsOpacityEffect(pageArea_));
    column->addWidget(pageArea_, 1);
    continue_ = new IntroCapsuleButton(tr("Continue"), this);
    column->addWidget(continue_, 0, Qt::AlignHCenter);
    connect(continue_, &IntroCapsuleButton::clicked, this, [this] {
        if (actions_.next)
            actions_.next();
    });

    sheet_ = new IntroLeaveSheet(this);
    sheet_->hide();
    connect(sheet_, &IntroLeaveSheet::cancelled, this, [this] { state_.setAskingToLeave(false); });
    connect(sheet_, &IntroLeaveSheet::accepted, this, [this] {
        state_.setAskingToLeave(false);
        if (actions_.leave)
            actions_.leave();
    });

    frameTimer_.setTimerType(Qt::PreciseTimer);
    // Integer division makes this 33 ms, just over 30 frames a second.
    frameTimer_.setInterval(1000 / 30);
    connect(&frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));

    // Taken straight from the state, so an intro opened at a later step does not animate into
    // place; the fade in refresh() then finds its target already reached.
    dense_ = state_.step() == IntroStep::effects ? 1 : 0;
    pageOpacity_ = state_.isPageFaded() ? 0 : 1;
    connect(&state_, &IntroState::changed, this, &IntroView::stateChanged);
    refresh();
    showPage();
}

IntroView::~IntroView()
{
    // The page's wind-down writes to the state; this view no longer listens.
    disconnect(&state_, nullptr, this, nullptr);
    // Done while environment_ still exists, as the page refers to it; the page itself is deleted
    // later with the child widgets.
    if (page_)
        page_->leave();
}

IntroColours IntroView::colours() const { return {environment_.dark, environment_.options.increaseContrast}; }

void IntroView::setEnvironment(const IntroEnvironment& environment)
{
    // Assigned in place: the page holds a reference to this member, so restyle() already reads the
    // new values.
    environment_ = environment;
    if (page_)
        page_->restyle();
    refresh();
}

void IntroView::refresh()
{
    const IntroColours c = colours();
    continue_->setColours(c);
    sheet_->setColours(c);
    const bool onEffects = state_.step() == IntroStep::effects;
    continue_->setVisible(!onEffects);
    const auto next = nextIntroStep(state_.step(), environment_.hasShortcut());
    fadePage(state_.isPageFaded() ? 0 : 1, next == IntroStep::effects);
    sheet_->setVisible(state_.isAskingToLeave());
    if (state_.isAskingToLeave())
        sheet_->raise();
    refreshTimer();
    update();
}

// Safe to repeat on each refresh: at rest on the target it just reapplies the opacity, and a fade
// already heading there runs on. A fade heading elsewhere is replaced from the opacity it has
// reached. Turned round at 0.4 on its way out, the page goes from 0.4 to 1 in the full 1200 ms.
void IntroView::fadePage(double target, bool withContinue)
{
    // The button leaves with the page only when the last page comes next.
    fadesContinue_ = withContinue || (pageFade_ && fadesContinue_);
    if (target == pageOpacity_ && !pageFade_) {
        applyPageOpacity();
        return;
    }
    if (pageFade_ && pageFade_->endValue().toDouble() == target)
        return;
    if (pageFade_)
        pageFade_->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(pageOpacity_);
    animation->setEndValue(target);
    animation->setDuration(target < pageOpacity_ ? kPageFadeOutMilliseconds : kPageFadeInMilliseconds);
    animation->setEasingCurve(easeInOut());
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        pageOpacity_ = value.toDouble();
        applyPageOpacity();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, target] {
        // Stored exactly, since fadePage() compares opacities with ==.
        pageOpacity_ = target;
        if (target >= 1)
            fadesContinue_ = false;
        applyPageOpacity();
    });
    pageFade_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void IntroView::applyPageOpacity()
{
    auto* fade = static_cast<QGraphicsOpacityEffect*>(pageArea_->graphicsEffect());
    fade->setOpacity(pageOpacity_);
    // A fully opaque page needs no offscreen pass.
    fade->setEnabled(pageOpacity_ < 1);
    continue_->setOpacity(fadesContinue_ ? pageOpacity_ : 1);
}

// The constructor gets here before the view is visible, so the first start comes from showEvent().
// With the timer stopped, the backdrop still repaints on update().
void IntroView::refreshTimer()
{
    if (isVisible() && !environment_.options.reduceMotion && !environment_.options.increaseContrast)
        frameTimer_.start();
    else
        frameTimer_.stop();
}

void IntroView::stateChanged()
{
    const double target = state_.step() == IntroStep::effects ? 1 : 0;
    // Other state changes come through here too, so an animation already heading for this target
    // must not start over.
    if (target != dense_ && !(denseAnimation_ && denseAnimation_->endValue().toDouble() == target)) {
        if (denseAnimation_)
            denseAnimation_->stop();
        if (environment_.options.reduceMotion) {
            dense_ = target;
        } else {
            auto* animation = new QVariantAnimation(this);
            animation->setStartValue(dense_);
            animation->setEndValue(target);
            animation->setDuration(kDenseMilliseconds);
            animation->setEasingCurve(easeInOut());
            connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                dense_ = value.toDouble();
                update();
            });
            denseAnimation_ = animation;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    showPage();
    refresh();
}

void IntroView::showPage()
{
    const IntroStep step = state_.step();
    // Growth counts as well as the step: the effects page is made when isGrowing() turns false,
    // while the step stays the same.
    if (shownStep_ == step && shownGrowing_ == state_.isGrowing())
        return;
    // Recorded before the old page leaves: its wind-down can change the state and re-enter this
    // method, which must then find nothing to do.
    shownStep_ = step;
    shownGrowing_ = state_.isGrowing();
    if (page_) {
        page_->leave();
        // Deleted later from the event loop, as this may run inside one of the page's own
        // handlers; until then the hidden page takes no room in the layout.
        page_->deleteLater();
        page_->hide();
        page_ = nullptr;
    }
    switch (step) {
    case IntroStep::welcome:
        page_ = new IntroWelcomePage(state_, environment_, pageArea_);
        break;
    case IntroStep::breakTimer:
        page_ = new IntroBreakPage(state_, environment_, pageArea_);
        break;
    case IntroStep::carryOn:
        page_ = new IntroEscPage(state_, environment_, pageArea_);
        break;
    case IntroStep::playKeys:
        page_ = new IntroKeysPage(state_, environment_, pageArea_);
        break;
    case IntroStep::effects:
        // The page comes once the window has grown.
        if (!state_.isGrowing())
            page_ = new IntroEffectsPage(state_, environment_, actions_, pageArea_);
        break;
    }
    if (!page_)
        return;
    pageArea_->layout()->addWidget(page_);
    page_->show();
    if (environment_.announcer && !page_->spokenSummary().isEmpty())
        environment_.announcer->announce(page_->spokenSummary());
    page_->appeared();
}

IntroBackdrop::Frame IntroView::backdropFrame() const
{
    // One clock reading serves the whole frame, so the snow, the glows and the time belong to the
    // same moment.
    const Duration now = environment_.now();
    const IntroBeats::EscMoment esc = IntroBeats::escMoment(now, state_.escBeat());
    IntroBackdrop::Frame frame;
    frame.t = (now - start_).toSeconds();
    frame.moves = !environment_.options.reduceMotion;
    frame.plain = environment_.options.increaseContrast;
    frame.dense = dense_;
    frame.snowLevel = esc.snowLevel;
    frame.glowLevel = esc.glowLevel;
    frame.keysGlow = IntroBeats::keysMoment(now, state_.keysBeat(), 0).glow;
    frame.dark = environment_.dark;
    return frame;
}

void IntroView::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    // The buffer is in device pixels: 600 by 356 at a ratio of 1.5 makes 900 by 534. It is kept
    // until that size changes.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (frame_.size() != pixels)
        frame_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Lets drawImage() map the buffer back to widget size; otherwise those 900 pixels would
    // overrun a view 600 wide.
    frame_.setDevicePixelRatio(dpr);
    backdrop_.paint(frame_, backdropFrame());
    QPainter p(this);
    p.drawImage(0, 0, frame_);
}

void IntroView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // An open question takes every key that arrives here; those without a meaning are swallowed so
    // they cannot trigger the button or page beneath.
    if (state_.isAskingToLeave()) {
        if (key == Qt::Key_Escape) {
            state_.setAskingToLeave(false);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            state_.setAskingToLeave(false);
            if (actions_.leave)
                actions_.leave();
        }
        return;
    }
    if (key == Qt::Key_Escape) {
        if (onEscape_)
            onEscape_();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && continue_->isVisible()) {
        continue_->click();
        return;
    }
    // Continue is hidden on the effects step, so Return goes to that page's own button. While no
    // page is up, the cast gives null.
    if (auto* effects = qobject_cast<IntroEffectsPage*>(page_); effects && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        effects->doneButton()->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void IntroView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The sheet is not in the column layout, so it has to be sized by hand.
    sheet_->setGeometry(rect());
}

void IntroView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshTimer();
}

void IntroView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    frameTimer_.stop();
}

} // namespace quillet
