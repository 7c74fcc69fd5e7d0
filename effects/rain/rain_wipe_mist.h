// The tiled mist and the clean paths its drops wipe through it: each path's
// mask is cut out of the mist alone (destination-out), slice by slice as the
// drop slides and the path mists over again, so the dim and the fog below
// stay whole.
#pragma once

#include <QImage>
#include <QRect>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "effects/rain/rain_tiled_mist.h"

namespace quillet {

class RainWipeMist final : public RainMist {
public:
    RainWipeMist(QSize pixels, double scale, double opacity);

    void prepare(const std::vector<QRect>& pixels, double t) override;
    void paint(QPainter& painter, const QRect& pixels, double opacity) override;
    void addCleanPath(RainCleanPath path) override;
    void startWiping(double begin) override;
    void stop() override;
    std::vector<QRect> changes(double from, double to) const override;

    const RainTiledMist& tiled() const { return tiled_; }
    std::size_t pathCount() const { return paths_.size(); }
    const RainCleanPath& path(std::size_t index) const { return paths_.at(index).path; }
    // The device pixels the whole mask of path `index` lies on.
    QRect pictureOf(std::size_t index) const { return paths_.at(index).picture; }
    // The device pixels of path `index` cut out at `t`; empty when none are.
    QRect cutAt(std::size_t index, double t) const;

    // Whether cutting works, asked once per process the first time a path is
    // added.
    enum class Answer { works, fails, undecided };
    static bool wipeWorks();
    // Runs `probe` on a thread of its own and waits at most `wait` for it;
    // an answer that does not come in time counts as working. A failing one
    // is logged.
    static bool decide(std::function<Answer()> probe, std::chrono::milliseconds wait);
    // Cuts the left half out of a small white picture and looks.
    static Answer probeCutting();

private:
    struct Path {
        RainCleanPath path;
        QRect picture; // device pixels the whole mask covers on the screen
    };
    // Screen rows [first, last) of the slice shown at `t`.
    std::pair<int, int> rowsAt(const Path& path, double t) const;

    RainTiledMist tiled_;
    // The mist with the paths cut out, where it was last prepared.
    QImage work_;
    double scale_;
    std::vector<Path> paths_;
    std::optional<double> begin_;
};

} // namespace quillet
