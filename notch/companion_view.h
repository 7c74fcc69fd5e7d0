// Shows one companion in a square of a given size and colour, moving (live)
// or still. It keeps the live loop of the companion and size on show as
// ready-made paths, one a track, and paints the frame that the wall clock
// gives, so copies on every screen run in step. While live and in sight it
// is a client of the frame clock, due at the next frame whose drawing
// differs from the one on show; still (Reduce Motion) or out of sight it
// leaves the clock. The owner
// paints it where it belongs and repaints that box when told to.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "core/companion.h"
#include "core/companion_flip_book.h"
#include "core/display_options.h"
#include "notch/notch_frame_clock.h"

class QPainter;
class QRectF;

namespace quillet {

class CompanionView final : public NotchFrameClock::Client {
public:
    // Frames shown a second; the loop is sampled at 30 and frames equal to
    // the one on show are skipped.
    static constexpr double kPlayRate = 15;

    // `repaint` is called whenever the picture changed. Without a clock the
    // picture is the wall clock's frame when painted and nothing wakes.
    CompanionView(NotchFrameClock* clock, std::function<void()> repaint);
    ~CompanionView();
    CompanionView(const CompanionView&) = delete;
    CompanionView& operator=(const CompanionView&) = delete;

    // Live when `isLive` and Reduce Motion is off. The same arguments again change nothing.
    void show(Companion companion, const QColor& color, bool isLive, double size, const DisplayOptions& options);
    // Whether the picture can be seen at all; out of sight nothing wakes.
    void setInSight(bool inSight);
    // Draws the frame on show into `box` (the shown size), clipped to it.
    void paint(QPainter& painter, const QRectF& box) const;

    std::optional<Companion> companion() const;
    bool isLive() const { return shown_ && shown_->live; }
    bool isTicking() const { return clock_ && clock_->has(this); }
    // The frame the wall clock gives now (frames between wakes repeat it).
    int frameIndex() const;
    // How many times a live loop was sampled (for tests).
    int samplings() const { return samplings_; }
    const QColor& color() const { return color_; }

private:
    struct Shown {
        Companion companion;
        double size;
        bool live;
        bool operator==(const Shown&) const = default;
    };
    // A flip book with its paths ready for the painter.
    struct Book {
        CompanionFlipBook flip;
        std::vector<std::vector<QPainterPath>> paths; // [track][frame]
    };

    std::optional<double> nextFrameAt(double now) override;
    void onFrame(double now) override;
    static Book prepare(CompanionFlipBook flip);
    const Book* book() const;
    void follow();
    double now() const;
    double shownTime(double now) const;

    QPointer<NotchFrameClock> clock_;
    std::function<void()> repaint_;
    std::optional<Shown> shown_;
    QColor color_;
    std::optional<Book> loop_;
    std::optional<Book> still_;
    bool inSight_ = true;
    // The clock's time of the frame on show; the next one is due from it.
    double shownAt_ = 0;
    int samplings_ = 0;
};

} // namespace quillet
