// The picture the desktop shows under every window, over one screen. Every
// source of it lies outside the program (a pixmap another client set on the
// root window, a file some settings name), so each is checked before use
// and its size capped before anything is decoded.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <string_view>

#include "core/expected.h"

namespace quillet {

class DesktopPicture {
public:
    enum class Failure {
        // No root pixmap and no picture setting.
        noPicture,
        // The root names a pixmap that no longer exists.
        pixmapGone,
        // A pixmap of a depth we cannot read as colour.
        wrongDepth,
        // A pixmap of no size or one beyond the cap, or a reply shorter than asked.
        wrongSize,
        // A picture file whose size goes beyond the cap.
        fileTooLarge,
        // A picture file that is missing or cannot be decoded.
        fileUnreadable,
        // The desktop's settings did not answer in time.
        settingsTimedOut,
    };
    static std::string_view describe(Failure failure);

    // Each side of a pixmap or a file at most this long, and at most this
    // many pixels in all, before anything is read.
    static constexpr int kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = qint64(8192) * 8192;

    virtual ~DesktopPicture() = default;
    // The picture over `area` (the screen in root pixels), `pixels` in size
    // and RGB32; a pixmap smaller than the screen is tiled as the root
    // tiles it, a file fills the screen keeping its shape.
    virtual Expected<QImage, Failure> picture(const QRect& area, const QSize& pixels) = 0;
};

inline std::string_view DesktopPicture::describe(Failure failure)
{
    switch (failure) {
    case Failure::noPicture: return "no wallpaper window on this screen";
    case Failure::pixmapGone: return "the desktop picture's pixmap is gone";
    case Failure::wrongDepth: return "the desktop picture's pixmap has no colour depth we read";
    case Failure::wrongSize: return "the desktop picture's pixmap has an unusable size";
    case Failure::fileTooLarge: return "the desktop picture file is too large";
    case Failure::fileUnreadable: return "the desktop picture file cannot be read";
    case Failure::settingsTimedOut: return "the desktop's picture setting did not answer in time";
    }
    return "unknown desktop picture failure";
}

} // namespace quillet
