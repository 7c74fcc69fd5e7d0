// The picture of one option of an effect picker, handed to the picture of
// its kind: a screen effect's preview, the random choice's stepping picture,
// a focus-line look or a companion. A painter object: its owner keeps it as
// view state (the line's start, the random step), clips it to its shape and
// repaints it on the window's ticker while it moves.
#pragma once

#include <QRectF>

#include <optional>

#include "core/duration.h"
#include "core/effect_option.h"
#include "core/effect_picker.h"
#include "core/screen_recording_status.h"
#include "previews/companion_preview_picture.h"
#include "previews/effect_preview_picture.h"
#include "previews/line_preview_picture.h"
#include "previews/preview_ticker.h"
#include "previews/random_preview_picture.h"

class QPainter;

namespace quillet {

class PreviewFrameCache;

class EffectOptionPicture {
public:
    // What the owner knows at a paint.
    struct Now {
        Duration now; // the monotonic clock's reading
        bool isLive = false;
        bool reduceMotion = false;
        ScreenRecordingStatus screenRecording = ScreenRecordingStatus::notAsked;
        // The random picture's shuffle sign; no other picture has one.
        bool showsSign = false;
    };

    // `picker` is carried for the owner; the drawing does not use it.
    EffectOptionPicture(EffectOption option, std::optional<EffectPicker> picker, Duration start);

    const EffectOption& option() const { return option_; }
    const std::optional<EffectPicker>& picker() const { return picker_; }
    Duration start() const { return start_; }

    // Whether the owner's ticker must repaint it at `width` points, and how often.
    bool needsTicks(const Now& now, double width);
    PreviewTicker::Rate rate(const Now& now);
    // The random picture steps on its own wait while live and not calm.
    bool steps(const Now& now) const { return option_.isRandom() && now.isLive && !now.reduceMotion; }
    void advance(const Now& now);
    int step() const { return random_ ? random_->step() : 0; }
    // The screen effect shown now: the option's own or the random step's.
    std::optional<ScreenEffect> shownEffect(const Now& now);

    void paint(QPainter& painter, const QRectF& picture, const Now& now, PreviewFrameCache* cache = nullptr);

private:
    static RandomPreviewPicture::Inputs randomInputs(const Now& now);
    bool islandMoves(const Now& now) const;

    EffectOption option_;
    std::optional<EffectPicker> picker_;
    Duration start_;
    std::optional<EffectPreviewPicture> screen_;
    std::optional<RandomPreviewPicture> random_;
    std::optional<LinePreviewPicture> line_;
    std::optional<CompanionPreviewPicture> companion_;
};

} // namespace quillet
