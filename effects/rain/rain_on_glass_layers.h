// The whole rain of one screen as one picture in device pixels, back to
// front: a slight darkening, a light fog, the mist (wiped where drops slid),
// the trails' films and the drops. Everything is painted up front; bringing
// the picture to a moment repaints only what moved since the last one (the
// drops' old and new boxes and the edges of the slices of film and wiped
// path that grew or shrank), and all of it only while the dim, fog and mist
// fade in. The exit fade is the caller's: it is the whole picture's opacity.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/look_rgb.h"
#include "core/look_table.h"
#include "core/rain_on_glass.h"
#include "effects/rain/rain_mist.h"

namespace quillet {

class RainOnGlassLayers {
public:
    struct Look {
        double dim = 0.2; // black's alpha
        double fogOpacity = 0.12;
        LookRgb fog = LookRgb::bytes(196, 210, 226);
        double mistOpacity = 0.6;
        bool operator==(const Look&) const = default;

        static Look from(const LookTable& look);
    };

    struct Setup {
        double width = 0; // points
        double height = 0;
        double scale = 1; // pixels per point
        std::int64_t seed = 7;
        bool still = false;
        Look look;
    };

    struct DropLayer {
        RainOnGlass::Drop drop;
        std::optional<RainOnGlass::Cycle> cycle; // none when still
        std::optional<RainOnGlass::FadeLoop> fade; // when still
        QImage picture;
        QPointF centre; // the drop's centre in the picture, points
    };

    struct FilmLayer {
        QImage picture;
        QRect pixels; // where the whole picture lies on the screen
        double anchorY = 0; // points
        RainOnGlass::WindowFrames frames;
        double loop = 0;
        double firstSlide = 0;
    };

    // None when the screen has no pixels, or when `giveUp` turned true on
    // the way (it is read between pictures).
    static std::unique_ptr<RainOnGlassLayers> build(const Setup& setup, const std::atomic<bool>* giveUp = nullptr);

    // The clean paths start running; after stop the mist shows whole.
    void start();
    void stop();
    // Brings the picture to `t` seconds into the show; the rectangles of
    // device pixels it repainted (the whole picture the first time).
    std::vector<QRect> advance(double t);
    const QImage& picture() const { return picture_; }
    QSize pixels() const { return picture_.size(); }
    double scale() const { return setup_.scale; }
    const Setup& setup() const { return setup_; }

    const std::vector<DropLayer>& drops() const { return drops_; }
    const std::vector<FilmLayer>& films() const { return films_; }
    const RainMist& mist() const { return *mist_; }
    std::size_t modelDrops() const { return modelDrops_; }

    // How far the dim, fog and mist have come in at `t`, 0 … 1.
    double fadeIn(double t) const;
    RainOnGlass::Pose poseOf(const DropLayer& layer, double t) const;
    // The device pixels a drop covers in that pose; empty when it is clear.
    QRect boxOf(const DropLayer& layer, const RainOnGlass::Pose& pose) const;
    // The rows of a film shown at `t`, on the screen.
    QRect sliceOf(const FilmLayer& film, double t) const;
    // Premultiplied: the dim with the fog over it.
    QColor ground(double fadeIn) const;

    // Rectangles joined where that adds little area, so that each is painted
    // and flushed once; they may still overlap.
    static std::vector<QRect> merged(std::vector<QRect> rects, int slack);

    static constexpr double kFadeIn = 3; // s
    static constexpr int kMergeSlack = 64 * 64; // pixels

private:
    explicit RainOnGlassLayers(const Setup& setup);
    void paint(const std::vector<QRect>& rects, double t, double fade);

    Setup setup_;
    QImage picture_;
    std::unique_ptr<RainMist> mist_;
    std::vector<DropLayer> drops_;
    std::vector<FilmLayer> films_;
    std::size_t modelDrops_ = 0;

    // What the picture shows now.
    std::optional<double> shownAt_;
    double shownFade_ = 0;
    std::vector<RainOnGlass::Pose> poses_;
    std::vector<QRect> boxes_;
    std::vector<QRect> slices_;
};

} // namespace quillet
