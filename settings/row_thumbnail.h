// The 48 x 30 point thumbnail of an effect choice row: the chosen option's
// picture, always still except the random picture, which steps through its
// effects while the row is live. A look shows the left end of the island
// with its full line.
#pragma once

#include <QRectF>

#include "core/effect_option.h"
#include "core/effect_picker.h"
#include "core/task.h"
#include "previews/notch_moment_picture.h"
#include "previews/option_picture_host.h"

class QPainter;
class QWidget;

namespace quillet {

class RowThumbnail {
public:
    static constexpr QSizeF kSize {48, 30};
    static constexpr QPointF kLineShift {-41.6, -10.4};

    // Paints for `owner` (the row), which it repaints as the picture needs.
    RowThumbnail(QWidget* owner, EffectOption option, EffectPicker picker, Schedule schedule,
        PreviewClock clock = steadyPreviewNow);

    const EffectOption& option() const { return option_; }
    void setOption(const EffectOption& option);
    void setLive(bool live);
    void setReduceMotion(bool on);
    void setScreenRecording(ScreenRecordingStatus status);
    OptionPictureHost& host() { return *host_; }

    void paint(QPainter& painter, const QRectF& box);

private:
    // The left end of the island with the look's full line, still.
    void paintLine(QPainter& painter, const QRectF& box, OutlineLook look);

    EffectOption option_;
    NotchMomentPicture moment_;
    bool live_ = false;
    OptionPictureHost* host_;
};

} // namespace quillet
