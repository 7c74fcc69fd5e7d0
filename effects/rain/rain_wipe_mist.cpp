/*
 * Keeps a working copy of the mist with the visible slice of each clean path cut out of it.
 * changes() names the pixels that differ between two times, prepare() rebuilds given pixels for a
 * time, and paint() shows them, so pixels must be prepared before they are painted. All slices
 * come from rowsAt(), and they are empty until startWiping() sets the time origin and again after
 * stop().
 */
#include "effects/rain/rain_wipe_mist.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/log.h"

namespace quillet {

RainWipeMist::RainWipeMist(QSize pixels, double scale, double opacity) : tiled_(pixels, scale, opacity), scale_(scale)
{
}

void RainWipeMist::addCleanPath(RainCleanPath path)
{
    // A path that cannot be cut is dropped, which leaves the mist whole there.
    if (!wipeWorks() || path.picture.image.isNull())
        return;
    static std::once_flag first;
    std::call_once(first, [] { qCDebug(Log::effects(), "%s", "quillet.direct-only:rain-wipe"); });
    const int left = int(std::lround((path.anchor.x + path.picture.box.minX) * scale_));
    const int top = int(std::lround((path.anchor.y + path.depths.first) * scale_));
    const QRect picture(left, top, path.picture.image.width(), path.picture.image.height());
    paths_.push_back({std::move(path), picture});
}

void RainWipeMist::startWiping(double begin) { begin_ = begin; }

void RainWipeMist::stop() { begin_.reset(); }

// With the anchor at 40, a window from 20 to 50 points and scale 2, the slice is rows 120 to 180,
// the last one excluded. Without a time origin both ends sit at the mask's top, an empty slice.
std::pair<int, int> RainWipeMist::rowsAt(const Path& p, double t) const
{
    if (!begin_)
        return {p.picture.top(), p.picture.top()};
    const double phase = RainOnGlass::loopPhase(t, *begin_ + p.path.firstSlide, p.path.loop);
    const RainOnGlass::Window w = RainOnGlass::windowAt(p.path.frames, phase);
    const auto row = [&](double depth) {
        const int y = int(std::lround((p.path.anchor.y + depth) * scale_));
        // The upper bound is one past the mask's last row, because the slice's end is exclusive.
        return std::clamp(y, p.picture.top(), p.picture.top() + p.picture.height());
    };
    return {row(w.top), std::max(row(w.top), row(w.bottom))};
}

QRect RainWipeMist::cutAt(std::size_t index, double t) const
{
    if (index >= paths_.size())
        return {};
    const Path& p = paths_[index];
    const auto [first, last] = rowsAt(p, t);
    if (last <= first)
        return {};
    return QRect(p.picture.left(), first, p.picture.width(), last - first);
}

void RainWipeMist::prepare(const std::vector<QRect>& pixels, double t)
{
    const QImage& mist = tiled_.picture();
    if (mist.isNull() || pixels.empty())
        return;
    // A new working picture has undefined pixels outside the rectangles prepared below, so
    // whatever is painted next must be among them.
    if (work_.size() != mist.size()) {
        work_ = QImage(mist.size(), QImage::Format_ARGB32_Premultiplied);
        if (work_.isNull())
            return;
    }
    std::vector<QRect> cuts;
    cuts.reserve(paths_.size());
    for (std::size_t i = 0; i < paths_.size(); ++i)
        cuts.push_back(cutAt(i, t));
    QPainter cutter(&work_);
    for (const QRect& r : pixels) {
        // The untouched mist is put back first, replacing alpha too. Otherwise cuts would add up
        // from frame to frame and a path would never mist over again.
        cutter.setCompositionMode(QPainter::CompositionMode_Source);
        cutter.drawImage(r, mist, r);
        cutter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            const QRect cut = cuts[i] & r;
            // Moves the cut from screen to mask coordinates: with the mask's top at row 100, a cut
            // at row 120 reads the mask from row 20.
            if (!cut.isEmpty())
                cutter.drawImage(cut, paths_[i].path.picture.image, cut.translated(-paths_[i].picture.topLeft()));
        }
    }
}

void RainWipeMist::paint(QPainter& painter, const QRect& pixels, double opacity)
{
    // Until something has been prepared, the uncut mist stands in.
    if (work_.isNull() || !(opacity > 0)) {
        tiled_.paint(painter, pixels, opacity);
        return;
    }
    painter.save();
    painter.setOpacity(opacity);
    painter.drawImage(pixels, work_, pixels);
    painter.restore();
}

std::vector<QRect> RainWipeMist::changes(double from, double to) const
{
    std::vector<QRect> out;
    if (!begin_)
        return out;
    for (const Path& p : paths_) {
        const auto a = rowsAt(p, from);
        const auto b = rowsAt(p, to);
        if (a == b)
            continue;
        // Only the rows between the old and the new edges change.
        const auto band = [&](int y0, int y1) {
            if (y0 != y1)
                out.push_back(QRect(p.picture.left(), std::min(y0, y1), p.picture.width(), std::abs(y1 - y0)));
        };
        // A slice going from rows 120-180 to 126-190 yields the bands 120-126 and 180-190. When a
        // loop restarts and the slices lie apart, the two bands overlap and still cover both
        // slices.
        band(a.first, b.first);
        band(a.second, b.second);
    }
    return out;
}

bool RainWipeMist::wipeWorks()
{
    // The first call may hold its thread for up to a second; the answer is then kept for the life
    // of the process.
    static const bool works = decide(probeCutting, std::chrono::seconds(1));
    return works;
}

bool RainWipeMist::decide(std::function<Answer()> probe, std::chrono::milliseconds wait)
{
    struct Box {
        std::mutex mutex;
        std::condition_variable ready;
        std::optional<Answer> answer;
    };
    auto box = std::make_shared<Box>();
    // The thread keeps the box alive should the wait give up first.
    std::thread([box, probe = std::move(probe)] {
        const Answer answer = probe ? probe() : Answer::undecided;
        {
            const std::lock_guard lock(box->mutex);
            box->answer = answer;
        }
        box->ready.notify_all();
    }).detach();
    Answer answer = Answer::undecided;
    {
        std::unique_lock lock(box->mutex);
        // The predicate covers an answer that arrived before the wait began as well as spurious
        // wake-ups.
        if (box->ready.wait_for(lock, wait, [&] { return box->answer.has_value(); }))
            answer = *box->answer;
    }
    if (answer == Answer::fails) {
        qCWarning(Log::effects(), "%s", "Rain on glass: this macOS no longer wipes the mist; showing it whole");
        return false;
    }
    return true;
}

RainWipeMist::Answer RainWipeMist::probeCutting()
{
    QImage target(8, 8, QImage::Format_ARGB32_Premultiplied);
    if (target.isNull())
        return Answer::undecided;
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.fillRect(QRect(0, 0, 4, 8), Qt::black);
    }
    // The uncut half is looked at first: if it did not stay nearly opaque, the picture says
    // nothing about cutting and the answer is left open, which decide() treats as working.
    if (qAlpha(target.pixel(6, 4)) < 201)
        return Answer::undecided;
    return qAlpha(target.pixel(1, 4)) < 50 ? Answer::works : Answer::fails;
}

} // namespace quillet
