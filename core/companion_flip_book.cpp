/*
 * Turns a series of drawings into parallel tracks, then tells which frame a clock time shows and
 * when the picture next changes. loop samples one period and hands it to make, which builds the
 * tracks and, last, marks repeats by comparing neighbouring frames with sameFrame. nextChange
 * walks those marks between frames found by frameAt. The vectors of a track get one entry per
 * drawing, so one frame index fits them all.
 */
#include "core/companion_flip_book.h"

#include <algorithm>
#include <cmath>

#include "core/companion_animation.h"
#include "core/companion_geometry.h"

namespace quillet {

CompanionFlipBook CompanionFlipBook::loop(Companion companion, double size)
{
    // At least one frame, so frame 0 exists and the duration stays above zero.
    const int n = std::max(1, CompanionAnimation::loopFrameCount(companion));
    std::vector<CompanionDrawing> drawings;
    drawings.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        drawings.push_back(CompanionAnimation::drawing(companion, i / CompanionAnimation::kSampleRate));
    return make(drawings, size, n / CompanionAnimation::kSampleRate);
}

CompanionFlipBook CompanionFlipBook::make(const std::vector<CompanionDrawing>& drawings, double size, double duration)
{
    CompanionFlipBook book;
    book.frames = int(drawings.size());
    book.duration = duration;
    const double s = size / CompanionDrawing::kCanvas;
    const VectorTransform scale {s, 0, 0, s, 0, 0};
    for (const bool fill : {false, true}) {
        // The drawing with the most parts of this kind sets the track count: drawings with 2, 3
        // and 1 strokes give three stroke tracks.
        std::size_t k = 0;
        for (const CompanionDrawing& d : drawings)
            k = std::max<std::size_t>(k,
                std::count_if(d.parts.begin(), d.parts.end(), [fill](const auto& p) { return p.paint.fill == fill; }));
        for (std::size_t j = 0; j < k; ++j) {
            Track track;
            track.isFill = fill;
            for (const CompanionDrawing& d : drawings) {
                // seen rises only on parts of the wanted kind, because && skips the increment for
                // others. For stroke, fill, stroke and j = 1 this picks the last part.
                std::size_t seen = 0;
                const CompanionDrawing::Part* part = nullptr;
                for (const CompanionDrawing::Part& p : d.parts)
                    if (p.paint.fill == fill && seen++ == j) {
                        part = &p;
                        break;
                    }
                if (part) {
                    track.paths.push_back(part->path.transformed(scale));
                    track.widths.push_back(fill ? 0.0 : part->paint.width * s);
                    track.opacities.push_back(part->opacity);
                } else {
                    // Missing here: nothing drawn, the width carried on.
                    track.paths.emplace_back();
                    track.widths.push_back(track.widths.empty() ? 0.0 : track.widths.back());
                    track.opacities.push_back(0);
                }
            }
            book.tracks.push_back(std::move(track));
        }
    }
    // Needs the finished tracks, which sameFrame reads. Adding frames - 1 before the modulo avoids
    // a negative index: with 60 frames, frame 0 is compared with 59.
    book.repeats.resize(std::size_t(book.frames));
    for (int i = 0; i < book.frames; ++i)
        book.repeats[std::size_t(i)] = book.sameFrame(i, (i + book.frames - 1) % book.frames);
    return book;
}

bool CompanionFlipBook::sameFrame(int i, int j) const
{
    for (const Track& t : tracks) {
        const auto a = std::size_t(i), b = std::size_t(j);
        // Two frames that draw nothing on a track agree whatever their paths.
        const bool drawsA = t.opacities[a] > 0 && !t.paths[a].isEmpty();
        const bool drawsB = t.opacities[b] > 0 && !t.paths[b].isEmpty();
        if (drawsA != drawsB)
            return false;
        if (drawsA && (t.opacities[a] != t.opacities[b] || t.widths[a] != t.widths[b] || !(t.paths[a] == t.paths[b])))
            return false;
    }
    return true;
}

int CompanionFlipBook::frameAt(double now) const
{
    if (frames <= 1 || !(duration > 0))
        return 0;
    const double phase = CompanionGeometry::wrap(std::isfinite(now) ? now : 0.0, duration);
    // A hair of slack, so a wake armed on a frame's own instant shows that frame.
    const int index = int(std::floor(phase * CompanionAnimation::kSampleRate + 1e-4));
    // The slack can push a phase just short of the loop's end to index `frames`: with 60 frames,
    // 59.99995 becomes 60 and is held at 59.
    return std::clamp(index, 0, frames - 1);
}

std::optional<double> CompanionFlipBook::nextChange(double now, double rate) const
{
    if (frames <= 1 || !(rate > 0) || !std::isfinite(now))
        return std::nullopt;
    const int shown = frameAt(now);
    // The slack keeps an instant that rounded just below its grid point from being returned again
    // as the next one.
    const double base = std::floor(now * rate + 1e-4);
    // Covers one whole loop plus a step: 2 s at a rate of 60 gives 121 tries.
    const int steps = int(std::ceil(duration * rate)) + 1;
    for (int k = 1; k <= steps; ++k) {
        const double at = (base + k) / rate;
        const int next = frameAt(at);
        // Every frame from the shown one up to `next` repeats the one before it.
        bool same = true;
        // Visits the frames a coarse grid jumps over, wrapping at the end: from 4 to 7 it checks
        // 5, 6 and 7.
        for (int f = shown; f != next && same;) {
            f = (f + 1) % frames;
            same = repeats[std::size_t(f)];
        }
        if (!same)
            return at;
    }
    return std::nullopt;
}

int CompanionFlipBook::changingFrames() const
{
    return int(std::count(repeats.begin(), repeats.end(), false));
}

} // namespace quillet
