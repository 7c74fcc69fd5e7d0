// A widget that shows a focus-line look filling up, or a companion on
// black, at its own size, clipped to a rounded rectangle. It moves at
// 15 Hz on its window's ticker while it is live and Reduce Motion is off,
// and draws once otherwise.
#pragma once

#include <QWidget>

#include <functional>
#include <variant>

#include "core/companion.h"
#include "core/display_options.h"
#include "core/outline_look.h"
#include "previews/companion_preview_picture.h"
#include "previews/line_preview_picture.h"
#include "previews/preview_clock.h"

namespace quillet {

class FocusPreviewView : public QWidget {
    Q_OBJECT

public:
    // `notchNow`: the notch drawings' clock, which the line's pulse runs on.
    FocusPreviewView(OutlineLook look, PreviewClock clock = steadyPreviewNow, std::function<double()> notchNow = {},
        QWidget* parent = nullptr);
    explicit FocusPreviewView(Companion companion, QWidget* parent = nullptr);

    void setLive(bool live);
    void setDisplayOptions(const DisplayOptions& display);
    void setCornerRadius(double radius);

    bool isLive() const { return live_; }
    bool moves() const { return live_ && !display_.reduceMotion; }
    const LinePreviewPicture* line() const { return std::get_if<LinePreviewPicture>(&picture_); }
    const CompanionPreviewPicture* companion() const { return std::get_if<CompanionPreviewPicture>(&picture_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void resubscribe();

    PreviewClock clock_;
    std::function<double()> notchNow_;
    std::variant<LinePreviewPicture, CompanionPreviewPicture> picture_;
    bool live_ = false;
    DisplayOptions display_;
    double radius_ = 8;
};

} // namespace quillet
