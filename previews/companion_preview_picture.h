// One companion on black, centred, drawn by the notch's own companion
// drawing in the colour of a timer tone and sized to the space it gets.
// A painter object: its owner repaints it at 15 Hz on the window's ticker
// while it moves and clips it to its own shape.
#pragma once

#include <QRectF>

#include <memory>

#include "core/companion.h"
#include "core/display_options.h"
#include "core/notch_light.h"
#include "previews/preview_ticker.h"

class QPainter;

namespace quillet {

class CompanionView;

class CompanionPreviewPicture {
public:
    static constexpr PreviewTicker::Rate kRate = PreviewTicker::Rate::fifteen;

    struct Now {
        bool isLive = false;
        DisplayOptions display;
    };

    explicit CompanionPreviewPicture(Companion companion, NotchLight::Tone tone = NotchLight::Tone::focus);
    ~CompanionPreviewPicture();
    CompanionPreviewPicture(CompanionPreviewPicture&&) noexcept;
    CompanionPreviewPicture& operator=(CompanionPreviewPicture&&) noexcept;

    Companion companion() const { return companion_; }
    NotchLight::Tone tone() const { return tone_; }
    bool moves(const Now& now) const { return now.isLive && !now.display.reduceMotion; }
    // Where the companion is drawn in `picture`; empty when it has no room.
    static QRectF companionBox(const QRectF& picture);

    // Fills `picture` and nothing outside it.
    void paint(QPainter& painter, const QRectF& picture, const Now& now);

private:
    Companion companion_;
    NotchLight::Tone tone_;
    std::unique_ptr<CompanionView> view_;
};

} // namespace quillet
