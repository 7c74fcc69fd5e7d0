// The notch drawings over one island: while there is a light, the focus
// line runs along the island's outline from the top-left corner, down and
// round the bottom, up to the top-right corner, as far as the light's
// progress. Without a light it draws nothing. It fills the space it is given
// and lets the pointer through.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <optional>

#include "core/outline_look.h"
#include "notch/island_shape.h"
#include "notch/notch_effects.h"

namespace quillet {

class NotchEffectView : public QWidget {
    Q_OBJECT

public:
    static constexpr double kLineWidth = 2;

    NotchEffectView(std::optional<NotchLight> light, IslandShape outline, bool isOpen, QWidget* parent = nullptr);

    const std::optional<NotchLight>& light() const { return light_; }
    const IslandShape& outline() const { return outline_; }
    bool isOpen() const { return isOpen_; }

    // Each setter redraws only on a real change.
    void setLight(const std::optional<NotchLight>& light);
    void setOutline(const IslandShape& outline);
    void setIsOpen(bool isOpen);

    // The light drawn by the last paint (none before the first).
    const std::optional<NotchLight>& drawnLight() const { return drawnLight_; }
    bool hasAppeared() const { return appeared_; }

    // The pixels a paint covers now, in the view's own coordinates: the line
    // with the edge its smoothing spills over; empty when it draws nothing.
    QRegion drawnRegion() const;

    // One plain colour per look for now.
    static QColor color(OutlineLook look);
    // The outline without its closing top edge (that edge lies on the
    // screen's border), cut at `progress` (0...1) of its length.
    static QPainterPath line(const IslandShape& outline, const QRectF& rect, double progress);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<NotchLight> light_;
    IslandShape outline_;
    bool isOpen_ = false;
    std::optional<NotchLight> drawnLight_;
    bool appeared_ = false;

    // The last region worked out and what it was worked out from.
    struct DrawnRegion {
        std::optional<double> progress;
        IslandShape outline;
        QSize size;
        QRegion region;
    };
    mutable std::optional<DrawnRegion> drawnRegion_;
};

} // namespace quillet
