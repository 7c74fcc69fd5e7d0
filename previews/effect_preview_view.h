// A widget that shows one effect picture at its own size, clipped to a
// rounded rectangle; it moves on its window's ticker while it is live and
// Reduce Motion is off, and is still otherwise.
#pragma once

#include <QWidget>

#include "core/screen_effect.h"
#include "previews/effect_preview_picture.h"
#include "previews/preview_clock.h"

namespace quillet {

class EffectPreviewView : public QWidget {
    Q_OBJECT

public:
    explicit EffectPreviewView(ScreenEffect effect, PreviewClock clock = steadyPreviewNow, QWidget* parent = nullptr);

    const EffectPreviewPicture& picture() const { return picture_; }
    // Another effect is another picture, with a start of its own.
    void setEffect(ScreenEffect effect);
    void setLive(bool live);
    void setReduceMotion(bool on);
    void setCornerRadius(double radius);

    bool moves() const { return picture_.moves(now()); }
    EffectPreviewPicture::Now now() const { return {clock_(), live_, reduceMotion_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void resubscribe();

    PreviewClock clock_;
    EffectPreviewPicture picture_;
    bool live_ = false;
    bool reduceMotion_ = false;
    double radius_ = 8;
};

} // namespace quillet
