// The picture of the random screen-effect choice: one effect's picture at a
// time from the effects the random choice may play, stepping on every
// 2.5 s with a 0.8 s cross-fade, and an optional shuffle sign in the
// bottom-right corner. A painter object; its owner steps it.
#pragma once

#include <QRectF>

#include <optional>
#include <vector>

#include "core/duration.h"
#include "core/screen_effect.h"
#include "core/screen_recording_status.h"
#include "previews/effect_preview_picture.h"

class QPainter;

namespace quillet {

class PreviewFrameCache;

class RandomPreviewPicture {
public:
    static constexpr Duration kStep = Duration::milliseconds(2500);
    static constexpr double kFadeSeconds = 0.8;
    // Narrower pictures keep the inner picture still and draw the small sign.
    static constexpr double kLiveWidth = 100;

    struct Inputs {
        Duration now;
        bool isLive = false;
        bool reduceMotion = false;
        ScreenRecordingStatus screenRecording = ScreenRecordingStatus::notAsked;
        bool showsSign = false;
    };

    // In declaration order, never the red alert.
    static std::vector<ScreenEffect> candidates(ScreenRecordingStatus status, bool reduceMotion);
    // The effect shown at `step`; always the first under Reduce Motion; none
    // without candidates.
    static std::optional<ScreenEffect> effectAt(int step, const std::vector<ScreenEffect>& candidates, bool reduceMotion);

    int step() const { return step_; }
    // One step on at `now`; what showed fades out over 0.8 s.
    void advance(const Inputs& inputs);
    bool isFading(Duration now) const;
    // The picture that shows now (made anew when the effect changed).
    const std::optional<EffectPreviewPicture>& current(const Inputs& inputs);
    // Whether a ticker must repaint it: its inner picture moves or it fades.
    bool needsTicks(const Inputs& inputs, double width);

    void paint(QPainter& painter, const QRectF& picture, const Inputs& inputs, PreviewFrameCache* cache = nullptr);

private:
    void paintSign(QPainter& painter, const QRectF& picture) const;

    int step_ = 0;
    std::optional<EffectPreviewPicture> current_;
    std::optional<EffectPreviewPicture> outgoing_;
    Duration fadeStart_;
};

} // namespace quillet
