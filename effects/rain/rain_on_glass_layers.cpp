/*
 * Paints rain on glass into one picture and repaints just what changed between two moments.
 * build() makes the drop, film and mask pictures once, and passes the masks to the mist. For each
 * frame, advance() works out poses, boxes and slices for the new time, compares them with those
 * kept from the last frame, stores them, and has paint() redraw the differing rectangles, which it
 * also returns. The kept poses and boxes match the drops index by index, and the slices the films,
 * so these lists must stay in step.
 */
#include "effects/rain/rain_on_glass_layers.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "core/rain_picture_geometry.h"
#include "effects/rain/rain_on_glass_paint.h"
#include "effects/rain/rain_tiled_mist.h"
#include "effects/rain/rain_wipe_mist.h"

namespace quillet {

namespace {

int px(double points, double scale) { return int(std::lround(points * scale)); }

// A null flag means that nobody can call the work off. Relaxed order is enough, as the flag
// announces no other data.
bool givenUp(const std::atomic<bool>* giveUp) { return giveUp && giveUp->load(std::memory_order_relaxed); }

} // namespace

RainOnGlassLayers::Look RainOnGlassLayers::Look::from(const LookTable& look)
{
    Look out;
    out.dim = look.value(LookKnob::rainDim);
    out.fogOpacity = look.value(LookKnob::rainFogOpacity);
    out.fog = look.colour(LookColour::rainFog);
    out.mistOpacity = look.value(LookKnob::rainMistOpacity);
    return out;
}

RainOnGlassLayers::RainOnGlassLayers(const Setup& setup) : setup_(setup) {}

std::unique_ptr<RainOnGlassLayers> RainOnGlassLayers::build(const Setup& setup, const std::atomic<bool>* giveUp)
{
    const double s = setup.scale;
    const QSize size(px(setup.width, s), px(setup.height, s));
    // Written as a negated comparison so that a scale that is not a number is refused along with
    // zero and negative ones.
    if (!(s > 0) || size.width() < 1 || size.height() < 1 || size.width() > RainOnGlassPaint::kLargestSide
        || size.height() > RainOnGlassPaint::kLargestSide)
        return nullptr;
    std::unique_ptr<RainOnGlassLayers> layers(new RainOnGlassLayers(setup));
    layers->picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (layers->picture_.isNull())
        return nullptr;
    // A new QImage holds whatever was in its memory.
    layers->picture_.fill(0);
    // A still show gets mist without wiping; its drops fade in place and have no cycle, so no film
    // or clean path is made further down.
    if (setup.still)
        layers->mist_ = std::make_unique<RainTiledMist>(size, s, setup.look.mistOpacity);
    else
        layers->mist_ = std::make_unique<RainWipeMist>(size, s, setup.look.mistOpacity);
    if (givenUp(giveUp))
        return nullptr;

    const double height = setup.height;
    const std::vector<RainOnGlass::Drop> drops = RainOnGlass::makeDrops(setup.seed, setup.width, height);
    // Counts the drops of the model, including any whose picture fails below, so it can exceed the
    // number of layers.
    layers->modelDrops_ = drops.size();
    for (const RainOnGlass::Drop& drop : drops) {
        if (givenUp(giveUp))
            return nullptr;
        DropLayer layer;
        layer.picture = RainOnGlassPaint::dropPicture(drop, s);
        if (layer.picture.isNull())
            continue;
        layer.drop = drop;
        // In points from the picture's top left corner: the drop's frame starts 5 points in on
        // both axes. dropTransform() puts this point on the drop's place on the screen.
        layer.centre = QPointF(drop.frame.width / 2 + 5, drop.frame.height / 2 + 5);
        if (setup.still) {
            layer.fade = RainOnGlass::fadeKeyframes(drop);
        } else {
            layer.cycle = RainOnGlass::keyframes(drop, height);
            const RainOnGlass::Cycle& cycle = *layer.cycle;
            // A cycle whose trail does not move leaves neither a film nor a clean path.
            if (cycle.trail.moves()) {
                const RainOnGlass::Point anchor {drop.frame.midX(), drop.frame.minY + drop.frame.height / 2};
                const double length = RainPictureGeometry::trailLength(cycle.trail, anchor.y, height);
                // Seconds into the show, the zero of the loop for both the film and the mask: a
                // first fall at 3 s with a slide starting 4 s into the cycle gives 7.
                const double firstSlide = drop.firstFall + cycle.slideStart;

                RainOnGlassPaint::Placed film
                    = RainOnGlassPaint::film(cycle.trail, drop.frame.width, length, anchor, s);
                if (!film.image.isNull()) {
                    const double top = film.box.minY;
                    // Taken from the rows the image really has, not from the box: 301 rows at
                    // scale 2 reach 150.5 points below the top.
                    const double bottom = top + film.image.height() / s;
                    FilmLayer f;
                    f.pixels = QRect(px(anchor.x + film.box.minX, s), px(anchor.y + top, s), film.image.width(),
                        film.image.height());
                    f.anchorY = anchor.y;
                    f.frames = RainOnGlass::windowFrames(
                        cycle.trail, cycle.trail.life, 0.3 * drop.frame.height, top, bottom, cycle.length);
                    f.loop = cycle.length;
                    f.firstSlide = firstSlide;
                    // Moved last, since the pixel box and the depths above still needed the
                    // image's size. The mask below follows the same order.
                    f.picture = std::move(film.image);
                    layers->films_.push_back(std::move(f));
                }
                RainOnGlassPaint::Placed mask
                    = RainOnGlassPaint::cleanPath(cycle.trail, drop.frame.width, length, anchor, s);
                if (!mask.image.isNull()) {
                    RainCleanPath path;
                    path.depths = {mask.box.minY, mask.box.minY + mask.image.height() / s};
                    path.frames = RainOnGlass::windowFrames(
                        cycle.trail, cycle.trail.clearFor, 0, path.depths.first, path.depths.second, cycle.length);
                    path.anchor = anchor;
                    path.loop = cycle.length;
                    path.firstSlide = firstSlide;
                    path.picture = std::move(mask);
                    layers->mist_->addCleanPath(std::move(path));
                }
            }
        }
        layers->drops_.push_back(std::move(layer));
    }
    return layers;
}

// Wiping counts from 0, the same zero as the time handed to advance().
void RainOnGlassLayers::start() { mist_->startWiping(0); }

void RainOnGlassLayers::stop() { mist_->stop(); }

// Times before 0 give the start of the curve. From the end of the fade on the result is exactly 1,
// so advance() sees equal fades and can stop repainting the whole picture.
double RainOnGlassLayers::fadeIn(double t) const
{
    if (t >= kFadeIn)
        return 1;
    return RainOnGlass::easeValue(
        setup_.still ? RainOnGlass::Ease::easeInOut : RainOnGlass::Ease::easeOut, std::max(0.0, t) / kFadeIn);
}

QColor RainOnGlassLayers::ground(double fade) const
{
    const double dim = std::clamp(setup_.look.dim * fade, 0.0, 1.0);
    const double fog = std::clamp(setup_.look.fogOpacity * fade, 0.0, 1.0);
    // The fog lies over the black dim. With dim 0.5, fog 0.2 and a full fade, alpha is 0.2 + 0.5 *
    // 0.8 = 0.6, and a third of the fog's colour is left, as 0.2 / 0.6 of what covers the screen
    // is fog. QColor takes colour that is not multiplied by alpha, hence the division.
    const double alpha = fog + dim * (1 - fog);
    if (!(alpha > 0))
        return QColor(0, 0, 0, 0);
    // Only the fog brings colour; the dim under it is black.
    const double k = fog / alpha;
    const LookRgb& c = setup_.look.fog;
    return QColor::fromRgbF(float(c.red * k), float(c.green * k), float(c.blue * k), float(alpha));
}

// The cycle gives a moving drop's full pose; a fade changes the opacity alone. build() gives a
// layer one or the other, depending on `still`.
RainOnGlass::Pose RainOnGlassLayers::poseOf(const DropLayer& layer, double t) const
{
    if (layer.cycle)
        return RainOnGlass::pose(layer.drop, &*layer.cycle, t);
    if (layer.fade)
        return {0, layer.fade->opacity.at(RainOnGlass::loopPhase(t, layer.drop.firstFall, layer.fade->length)), 0,
            1, 1};
    return {0, 1, 0, 1, 1};
}

namespace {

// Qt applies the last call first, so read this from the bottom: picture pixels become points, the
// drop's centre goes to the origin, is stretched there, moves to its place and becomes screen
// pixels. At scale 2, a picture centre at pixel 50 is 25 points, then 0, then 100 for a drop at
// 100 points, and lands on pixel 200. Both boxOf() and paint() use it, so the box fits what is
// drawn.
QTransform dropTransform(const RainOnGlassLayers::DropLayer& layer, const RainOnGlass::Pose& pose, double s)
{
    const Rect& f = layer.drop.frame;
    QTransform t;
    t.scale(s, s);
    t.translate(f.midX() + pose.across, f.minY + f.height / 2 + pose.offset);
    t.scale(pose.scaleX, pose.scaleY);
    t.translate(-layer.centre.x(), -layer.centre.y());
    t.scale(1 / s, 1 / s);
    return t;
}

} // namespace

QRect RainOnGlassLayers::boxOf(const DropLayer& layer, const RainOnGlass::Pose& pose) const
{
    if (!(pose.opacity > 0))
        return {};
    const QRectF drawn = dropTransform(layer, pose, setup_.scale).mapRect(QRectF(layer.picture.rect()));
    // The extra pixel on each side makes room for smoothed edges. A drop that cannot be seen has
    // an empty box, which paint() passes over.
    return drawn.toAlignedRect().adjusted(-1, -1, 1, 1) & picture_.rect();
}

QRect RainOnGlassLayers::sliceOf(const FilmLayer& film, double t) const
{
    const double s = setup_.scale;
    const RainOnGlass::Window w
        = RainOnGlass::windowAt(film.frames, RainOnGlass::loopPhase(t, film.firstSlide, film.loop));
    const auto row = [&](double depth) {
        // Uses top plus height because QRect's bottom() is one row less. For a film on rows 100 to
        // 299 with its anchor at 60 points and scale 2, depths 10 and 150 give rows 140 and 420;
        // the second is held at 300, which leaves 160 rows.
        return std::clamp(px(film.anchorY + depth, s), film.pixels.top(), film.pixels.top() + film.pixels.height());
    };
    const int first = row(w.top);
    const int last = std::max(first, row(w.bottom));
    return QRect(film.pixels.left(), first, film.pixels.width(), last - first);
}

std::vector<QRect> RainOnGlassLayers::merged(std::vector<QRect> rects, int slack)
{
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const QRect& r) { return r.isEmpty(); }), rects.end());
    const auto area = [](const QRect& r) { return std::int64_t(r.width()) * r.height(); };
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size();) {
                const QRect both = rects[i] | rects[j];
                // Two rectangles join when their common box costs at most `slack` pixels more than
                // both apart. Two of 10 by 10 side by side share a box of 200, no more than their
                // sum, so they join even at a slack of 0.
                if (area(both) <= area(rects[i]) + area(rects[j]) + slack) {
                    rects[i] = both;
                    // The last rectangle fills the gap, so `j` stays to test it. A grown rectangle
                    // may now suit one it was refused before, hence another pass after any join;
                    // each join removes one, so the passes end.
                    rects[j] = rects.back();
                    rects.pop_back();
                    joined = true;
                } else {
                    ++j;
                }
            }
        }
    }
    return rects;
}

std::vector<QRect> RainOnGlassLayers::advance(double t)
{
    const double fade = fadeIn(t);
    std::vector<RainOnGlass::Pose> poses;
    std::vector<QRect> boxes;
    std::vector<QRect> slices;
    poses.reserve(drops_.size());
    boxes.reserve(drops_.size());
    for (const DropLayer& layer : drops_) {
        poses.push_back(poseOf(layer, t));
        boxes.push_back(boxOf(layer, poses.back()));
    }
    slices.reserve(films_.size());
    for (const FilmLayer& film : films_)
        slices.push_back(sliceOf(film, t));

    const QRect whole = picture_.rect();
    std::vector<QRect> dirty;
    // The fade tints the ground and the mist everywhere, so a change of it needs the whole
    // picture, as the first frame does.
    if (!shownAt_ || fade != shownFade_) {
        dirty.push_back(whole);
    } else {
        // The old box is included, or the drop would stay behind where it was.
        for (std::size_t i = 0; i < drops_.size(); ++i)
            if (poses[i] != poses_[i])
                dirty.push_back(boxes_[i] | boxes[i]);
        // Film pictures stand still: only the rows between the old and the
        // new edges of their slice change.
        for (std::size_t i = 0; i < films_.size(); ++i) {
            const QRect& a = slices_[i];
            const QRect& b = slices[i];
            if (a == b)
                continue;
            const auto band = [&](int y0, int y1) {
                if (y0 != y1)
                    dirty.push_back(QRect(a.left(), std::min(y0, y1), a.width(), std::abs(y1 - y0)));
            };
            // From rows 100 to 180 to rows 110 to 200, the bands are 100 to 110 and 180 to 200. If
            // the slices do not touch, the bands overlap but still cover both.
            band(a.top(), b.top());
            band(a.top() + a.height(), b.top() + b.height());
        }
        for (const QRect& r : mist_->changes(*shownAt_, t))
            dirty.push_back(r);
        // Film slices can reach past the picture's edge; what becomes empty here is dropped when
        // merging.
        for (QRect& r : dirty)
            r &= whole;
        dirty = merged(std::move(dirty), kMergeSlack);
    }
    // Stored after the comparisons, which need the old values, and before paint(), which draws
    // from the new ones.
    shownAt_ = t;
    shownFade_ = fade;
    poses_ = std::move(poses);
    boxes_ = std::move(boxes);
    slices_ = std::move(slices);
    if (!dirty.empty())
        paint(dirty, t, fade);
    return dirty;
}

void RainOnGlassLayers::paint(const std::vector<QRect>& dirty, double t, double fade)
{
    // The painter hands the rows of a tall rectangle to other threads in
    // slices; for the small ones of a frame that costs more than it saves.
    std::vector<QRect> rects;
    const bool whole = dirty.size() == 1 && dirty.front() == picture_.rect();
    for (const QRect& r : dirty) {
        if (whole) {
            rects.push_back(r);
            continue;
        }
        // With strips of 40 rows, a rectangle 100 rows tall would be cut into 40, 40 and 20. The
        // full picture is passed on uncut.
        for (int y = r.top(); y <= r.bottom(); y += RainOnGlassPaint::kSerialRows)
            rects.push_back(QRect(r.left(), y, r.width(), std::min(RainOnGlassPaint::kSerialRows, r.bottom() + 1 - y)));
    }
    // The mist is prepared for the very rectangles it is asked to paint below, and before the
    // first of them.
    mist_->prepare(rects, t);
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor groundColour = ground(fade);
    const double s = setup_.scale;
    for (const QRect& r : rects) {
        painter.setClipRect(r);
        // Replaces the old pixels, alpha included. Drawn over them, the translucent ground would
        // pile up frame after frame; this also lets overlapping rectangles be painted twice with
        // the same result.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(r, groundColour);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        mist_->paint(painter, r, fade);
        for (std::size_t i = 0; i < films_.size(); ++i) {
            // The film stands still and just its visible rows are copied, unscaled: if it starts
            // at row 100, screen row 140 comes from its own row 40.
            const QRect shown = slices_[i] & r;
            if (!shown.isEmpty())
                painter.drawImage(shown, films_[i].picture, shown.translated(-films_[i].pixels.topLeft()));
        }
        // Drops come after the films and so lie on top of them. A drop that touches several strips
        // is drawn once for each, cut by the clip.
        for (std::size_t i = 0; i < drops_.size(); ++i) {
            if (!boxes_[i].intersects(r))
                continue;
            const RainOnGlass::Pose& pose = poses_[i];
            painter.setOpacity(std::min(1.0, pose.opacity));
            painter.setTransform(dropTransform(drops_[i], pose, s));
            painter.drawImage(QPointF(0, 0), drops_[i].picture);
            // The next clip rectangle and fill are in device pixels, so the drop's transform must
            // not linger; the opacity goes back to 1 below, so that the next ground is laid at
            // full strength.
            painter.resetTransform();
        }
        painter.setOpacity(1);
    }
}

} // namespace quillet
