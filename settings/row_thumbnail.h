// The 48 x 30 point thumbnail of an effect choice row: the chosen option's
// picture, always still except the random picture, which steps through its
// effects while the row is live. A look shows the left end of the island
// with its full line; until that drawing joins, its backdrop alone.
#pragma once

#include <QRectF>

#include "core/effect_option.h"
#include "core/effect_picker.h"
#include "core/task.h"
#include "previews/option_picture_host.h"

class QPainter;
class QWidget;

namespace quillet {

class RowThumbnail {
public:
    static constexpr QSizeF kSize {48, 30};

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

    // The line look's thumbnail.
    static void paintLine(QPainter& painter, const QRectF& box, OutlineLook look);

private:
    EffectOption option_;
    bool live_ = false;
    OptionPictureHost* host_;
};

} // namespace quillet
