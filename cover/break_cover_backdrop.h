// The bottom of every cover window: our own painting of the layers that hide
// the desktop, from the bottom up the system-blur stand-in, the plain blurred
// still (aspect-fill), the desktop picture (times `wallpaperMost`) and the
// flat tone. Shows nothing until the first `setLevels`, and repaints only
// when a level it shows moves. The window's fade multiplies every layer:
// X11 window opacity needs a compositor, so the fade is ours.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

#include "core/look_rgb.h"
#include "core/look_table.h"
#include "cover/break_cover_blur_kind.h"

namespace quillet {

class BreakCoverBackdrop : public QWidget {
    Q_OBJECT

public:
    // The stand-in of the system blur is redrawn only for a larger move.
    static constexpr double kBlurRedrawStep = 0.002;

    // The system blur's stand-in is there from the start for the `system`
    // kind without Reduce Transparency.
    BreakCoverBackdrop(const LookRgb& tone, bool reduceTransparency, std::optional<BreakCoverBlurKind> kind,
        QWidget* parent = nullptr, const LookTable& look = LookTable::standard());

    void setLevels(double blur, double wallpaper, double tone);
    // Adds the system blur's stand-in once; it shows from the next level change.
    void addSystemBlur();
    bool hasSystemBlur() const { return hasSystemBlur_; }

    // A null image empties the layer.
    void setPlain(const QImage& image);
    void setWallpaper(const QImage& image);
    // An opaque picture under every layer, never faded: the screen as it was
    // just before the window mapped, for a server without a compositor,
    // where a clear window shows black. Null: none.
    void setStill(const QImage& image);
    // 0...1, multiplies every layer but the still.
    void setWindowFade(double fade);

    const QImage& plain() const { return plain_; }
    const QImage& wallpaper() const { return wallpaper_; }
    const QImage& still() const { return still_; }
    // The blur level the stand-in shows; -1 before any.
    double shownBlur() const { return shownBlur_; }
    double plainOpacity() const { return plainOpacity_; }
    double wallpaperOpacity() const { return wallpaperOpacity_; }
    double toneOpacity() const { return toneOpacity_; }
    double windowFade() const { return windowFade_; }
    QColor toneColour() const { return tone_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The layer's image scaled to fill the widget, made once per image and size.
    const QPixmap& filled(const QImage& image, QPixmap& cache) const;

    QColor tone_;
    double wallpaperMost_ = 0;
    bool hasSystemBlur_ = false;
    double shownBlur_ = -1;
    double plainOpacity_ = 0;
    double wallpaperOpacity_ = 0;
    double toneOpacity_ = 0;
    double windowFade_ = 1;
    QImage plain_;
    QImage wallpaper_;
    QImage still_;
    mutable QPixmap plainFilled_;
    mutable QPixmap wallpaperFilled_;
    mutable QPixmap stillFilled_;
};

} // namespace quillet
