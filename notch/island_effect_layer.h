// The root of the click-through window above an island: the notch drawings
// along the island's outline, sliding (or with reduce motion, fading) out of
// sight with the island. It follows the island's state by itself; the owner
// calls refresh() when the light or the accessibility options change.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/display_options.h"
#include "notch/auto_hide_slide.h"
#include "notch/island_shape.h"
#include "notch/notch_effects.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace quillet {

class IslandState;
class NotchEffectView;
class NotchFrameClock;

class IslandEffectLayer : public QWidget {
    Q_OBJECT

public:
    // A missing source reads as no light and default options.
    struct Sources {
        std::function<std::optional<NotchLight>()> light;
        std::function<DisplayOptions()> displayOptions;
        // The outline the island settles on; the state's own when missing.
        std::function<IslandShape()> outline;
        // The process's frame clock; without one the drawings stand still.
        NotchFrameClock* clock = nullptr;
    };

    IslandEffectLayer(IslandState& state, Sources sources, QWidget* parent = nullptr);

    // Reads the sources and the state again.
    void refresh();
    // Ends a running fade at its target.
    void finishAnimations();

    NotchEffectView* effectView() const { return view_; }
    AutoHideSlide slide() const;
    // Opacity of the drawings now (below 1 only while faded with reduce motion).
    double slideOpacity() const { return opacity_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutView();
    IslandShape outline() const;
    void setOpacity(double value);

    QPointer<IslandState> state_;
    Sources sources_;
    NotchEffectView* view_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
    QPointer<QVariantAnimation> fading_;
    DisplayOptions options_;
    double opacity_ = 1;
    double opacityTarget_ = 1;
};

} // namespace quillet
