/*
 * Keeps the notch drawings aligned with an island's state. Each state change leads to refresh,
 * which re-reads the sources, passes light, outline and openness to the view, then updates opacity
 * and position. Without reduce motion the opacity is applied directly on each refresh; with it, a
 * change of target starts a timed fade. The slide is computed afresh from the state and the
 * options whenever it is needed.
 */
#include "notch/island_effect_layer.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

#include "notch/island_shape.h"
#include "notch/island_state.h"
#include "notch/notch_effect_view.h"

namespace quillet {

IslandEffectLayer::IslandEffectLayer(IslandState& state, Sources sources, QWidget* parent)
    : QWidget(parent), state_(&state), sources_(std::move(sources))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Read before the first slide() call below, which depends on reduceMotion.
    if (sources_.displayOptions)
        options_ = sources_.displayOptions();
    const std::optional<NotchLight> light = sources_.light ? sources_.light() : std::nullopt;
    view_ = new NotchEffectView(light, outline(), state.isOpen(), sources_.clock, this);
    fade_ = new QGraphicsOpacityEffect(view_);
    view_->setGraphicsEffect(fade_);
    opacity_ = opacityTarget_ = slide().opacity();
    fade_->setOpacity(opacity_);
    // An opaque effect costs an offscreen pass for nothing.
    fade_->setEnabled(opacity_ < 1);

    connect(&state, &IslandState::changed, this, &IslandEffectLayer::refresh);
    layoutView();
}

AutoHideSlide IslandEffectLayer::slide() const
{
    // The state is held by a QPointer and may be destroyed first; the layer then counts as fully
    // shown, with no offset.
    if (!state_)
        return {0, 0, options_.reduceMotion};
    return {state_->hiddenAmount(), state_->geometry().bodySize.height, options_.reduceMotion};
}

void IslandEffectLayer::refresh()
{
    if (!state_)
        return;
    options_ = sources_.displayOptions ? sources_.displayOptions() : DisplayOptions {};
    view_->setLight(sources_.light ? sources_.light() : std::nullopt);
    view_->setOutline(outline());
    view_->setIsOpen(state_->isOpen());

    const AutoHideSlide now = slide();
    const double target = now.opacity();
    if (!now.reduceMotion) {
        // The controller animates the amount itself; the offset follows it.
        if (fading_)
            fading_->stop();
        opacityTarget_ = target;
        setOpacity(target);
    } else if (target != opacityTarget_) {
        if (fading_)
            fading_->stop();
        opacityTarget_ = target;
        auto* run = new QVariantAnimation(this);
        // Starting from the current opacity avoids a jump when the target changes midway: a fade
        // to 0 reversed at 0.4 climbs from 0.4.
        run->setStartValue(opacity_);
        run->setEndValue(target);
        run->setDuration(AutoHideSlide::kFadeMilliseconds);
        run->setEasingCurve(QEasingCurve::OutQuad);
        connect(run, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOpacity(v.toDouble()); });
        connect(run, &QAbstractAnimation::finished, this, [this] { setOpacity(opacityTarget_); });
        fading_ = run;
        run->start(QAbstractAnimation::DeleteWhenStopped);
    }
    layoutView();
}

IslandShape IslandEffectLayer::outline() const
{
    if (sources_.outline)
        return sources_.outline();
    return state_ ? IslandShape(*state_) : IslandShape();
}

void IslandEffectLayer::finishAnimations()
{
    if (fading_)
        fading_->stop();
    // Stopping midway leaves an in-between opacity, so the target is applied explicitly.
    setOpacity(opacityTarget_);
}

void IslandEffectLayer::setOpacity(double value)
{
    opacity_ = value;
    fade_->setOpacity(value);
    fade_->setEnabled(value < 1);
}

void IslandEffectLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The view is in no layout, so it has to be resized by hand.
    layoutView();
}

void IslandEffectLayer::layoutView()
{
    // The drawings move up with the island, whole pixels at a time like the
    // island's own children.
    const int dy = int(std::lround(slide().offset()));
    // Widget y grows downwards, hence the minus: an offset of 12.6 rounds to 13 and puts the view
    // at y = -13, its size unchanged.
    view_->setGeometry(0, -dy, width(), height());
}

} // namespace quillet
