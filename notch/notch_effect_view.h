// The notch drawings over one island: the current light's focus line in
// its look along the island's outline. It keeps the line it draws (`drawn`)
// after the light goes, fades in and out as the island closes and opens,
// and animates one light into the next by a cross-fade. It moves only on
// the shared frame clock, and only while something visible moves. It fills
// the space it is given and lets the pointer through.
#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>

#include "core/notch_light.h"
#include "core/unit_bezier.h"
#include "notch/island_shape.h"
#include "notch/notch_frame_clock.h"
#include "notch/outline_look_view.h"

namespace quillet {

class NotchEffectView : public QWidget, public NotchFrameClock::Client {
    Q_OBJECT

public:
    static constexpr double kFadeInDelay = 0.1;
    static constexpr double kFadeInSeconds = 0.35;
    static constexpr double kFadeOutSeconds = 0.2;
    static constexpr double kTransitionFps = 60;

    // How one light turns into the next.
    struct Change {
        UnitBezier curve;
        double seconds = 0;
        bool crossFades = false; // a new drawing replaces the old one
        bool operator==(const Change&) const = default;
    };
    // None: set at once.
    static std::optional<Change> changeAnimation(const std::optional<NotchLight>& previous, const NotchLight& next);

    // Without a clock nothing moves: fades and changes land at once.
    NotchEffectView(std::optional<NotchLight> light, IslandShape outline, bool isOpen,
        NotchFrameClock* clock = nullptr, QWidget* parent = nullptr);
    ~NotchEffectView() override;

    const std::optional<NotchLight>& light() const { return light_; }
    const IslandShape& outline() const { return outline_; }
    bool isOpen() const { return isOpen_; }

    void setLight(const std::optional<NotchLight>& light);
    void setOutline(const IslandShape& outline);
    void setIsOpen(bool isOpen);

    // The light being drawn; it stays after the light goes.
    const std::optional<NotchLight>& drawnLight() const { return drawn_; }
    bool hasAppeared() const { return appeared_; }
    // The view's fade at the clock's time.
    double opacity() const;
    const OutlineLookView* lookView() const { return current_.get(); }

    // The pixels a paint may cover, in the view's own coordinates: the
    // whole outline the track runs along and the flame's box; empty while
    // it draws nothing.
    QRegion drawnRegion() const;

    std::optional<double> nextFrameAt(double now) override;
    void onFrame(double now) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Fade {
        double from = 0;
        double to = 0;
        double begin = 0;
        double delay = 0;
        double seconds = 0;
        UnitBezier curve;
        double valueAt(double now) const;
        bool runs(double now) const { return now < begin + delay + seconds; }
    };

    double now() const;
    bool isShownTarget() const;
    void fadeTo(bool shown);
    void draw(const NotchLight& light, const std::optional<Change>& change);
    OutlineLookView::Setup setupFor(const NotchLight& light) const;
    void reapply();
    void rearm();

    QPointer<NotchFrameClock> clock_;
    std::optional<NotchLight> light_;
    IslandShape outline_;
    bool isOpen_ = false;
    std::optional<NotchLight> drawn_;
    bool appeared_ = false;

    Fade fade_;
    std::unique_ptr<OutlineLookView> current_;
    std::unique_ptr<OutlineLookView> previous_;
    Fade crossFade_; // 0...1 from previous to current
    double lastFrame_ = -1e300;

    struct Shape {
        IslandShape outline;
        QSize size;
        double scale = 0;
        QRect flame;
        QRegion region;
    };
    mutable std::optional<Shape> shape_;
};

} // namespace quillet
