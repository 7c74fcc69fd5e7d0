/*
 * Turns the full-screen fireflies into small glows. spots() asks for the glows of the sample
 * screen at the given moment and scales them to the picture's width; paint() shifts them by the
 * picture's corner and draws each as a radial gradient.
 */
#include "previews/fireflies_preview.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "core/fireflies.h"
#include "previews/mini_desktop.h"
#include "previews/preview_canvas.h"

namespace quillet {

namespace {

constexpr std::int64_t kSeed = 7;

const std::vector<Fireflies::Fly>& flies()
{
    // Built on first use and shared by later calls, so successive frames show the same flies.
    static const std::vector<Fireflies::Fly> all = Fireflies::flies(kSeed);
    return all;
}

QColor at(const LookRgb& c, double opacity)
{
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(opacity));
}

} // namespace

std::vector<FirefliesPreview::Spot> FirefliesPreview::spots(double width, const PreviewTime::Moment& moment)
{
    std::vector<Spot> out;
    if (!(std::isfinite(width) && width > 0))
        return out;
    const QRectF& screen = MiniDesktop::kScreen;
    const double k = width / screen.width();
    for (const Fireflies::Glow& g :
        Fireflies::glows(flies(), moment.stillForm, moment.seconds, screen.width(), screen.height(), 1)) {
        // The floor keeps small glows visible: with k at 0.1, a radius of 4 gives 3 * 1.6 = 4.8,
        // while 2 gives 0.8, which is raised to 1.4 and ends as 4.2.
        out.push_back({QPointF(k * g.position.x, k * g.position.y), 3 * std::max(4 * k * g.radius, 1.4),
            std::min(g.brightness, 1.0)});
    }
    return out;
}

void FirefliesPreview::paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment)
{
    if (!PreviewCanvas::drawable(painter, picture))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Spot& s : spots(picture.width(), moment)) {
        const QPointF centre = picture.topLeft() + s.centre;
        QRadialGradient glow(centre, s.radius);
        glow.setColorAt(0, at(Fireflies::coreColour, s.brightness));
        // A third of the way out is the size before spots() tripled it, so the core colour has
        // given way to the glow colour there.
        glow.setColorAt(0.33, at(Fireflies::glowColour, 0.45 * s.brightness));
        glow.setColorAt(1, at(Fireflies::glowColour, 0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, s.radius, s.radius);
    }
    painter.restore();
}

} // namespace quillet
