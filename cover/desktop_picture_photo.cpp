/*
 * Fetches the desktop picture of each given screen, checks it, softens it and gathers the results
 * by display ID. capture takes the screens in order and returns at the first error, dropping the
 * pictures made so far. soften converts and blurs one picture, and the describe functions turn
 * either kind of error into fixed text.
 */
#include "cover/desktop_picture_photo.h"

#include <QElapsedTimer>

#include "cover/break_cover_blur_photo.h"
#include "effects/screen_photographer.h"
#include "platform/log.h"

namespace quillet {

std::string_view DesktopPicturePhoto::describe(Failure failure)
{
    switch (failure) {
    case Failure::noWallpaperWindow: return "no wallpaper window on this screen";
    case Failure::emptyPhoto: return "the photo came back empty";
    case Failure::blackPhoto: return "the photo came back black";
    case Failure::blurFailed: return "the blur could not be made";
    }
    return "unknown wallpaper failure";
}

std::string_view DesktopPicturePhoto::describe(const Error& error)
{
    if (const auto* ours = std::get_if<Failure>(&error))
        return describe(*ours);
    // Relies on Error having just two alternatives: with a third, std::get would throw here.
    return DesktopPicture::describe(std::get<DesktopPicture::Failure>(error));
}

Expected<QImage, DesktopPicturePhoto::Failure> DesktopPicturePhoto::soften(
    const QImage& picture, double scale, const LookTable& look)
{
    // A null picture, or no memory for the new one, gives a null image and ends as blurFailed.
    QImage soft = picture.convertToFormat(QImage::Format_RGB32);
    if (soft.isNull())
        return unexpected(Failure::blurFailed);
    const double sigma = scale * look.value(LookKnob::wallpaperBlurSoft);
    // At or below the least sigma the converted picture is returned unblurred, as a success.
    if (sigma > BreakCoverBlurPhoto::kLeastSigma)
        BreakCoverBlurPhoto::gaussian(soft, sigma);
    return soft;
}

DesktopPicturePhoto::Result DesktopPicturePhoto::capture(
    DesktopPicture& source, const std::vector<Screen>& screens, const LookTable& look)
{
    QElapsedTimer clock;
    clock.start();
    Pictures pictures;
    for (const Screen& screen : screens) {
        const QSize pixels = ScreenPhotographer::pixelSize(screen.place);
        Expected<QImage, DesktopPicture::Failure> picture = source.picture(screen.area, pixels);
        if (!picture) {
            // Only noPicture is renamed to a failure of our own; the source's other failures pass
            // through unchanged.
            if (picture.error() == DesktopPicture::Failure::noPicture)
                return unexpected(Error(Failure::noWallpaperWindow));
            return unexpected(Error(picture.error()));
        }
        // Whatever the source says, only a picture of the screen's size is used.
        if (picture->isNull() || picture->size() != pixels)
            return unexpected(Error(Failure::emptyPhoto));
        if (ScreenPhotographer::isBlack(picture.value()))
            return unexpected(Error(Failure::blackPhoto));
        Expected<QImage, Failure> soft = soften(picture.value(), screen.place.scale, look);
        if (!soft)
            return unexpected(Error(soft.error()));
        // A repeated display ID overwrites the earlier picture, and an empty list of screens gives
        // an empty map, not an error.
        pictures[screen.place.displayID] = std::move(soft).value();
    }
    qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover: wallpaper of %1 screen(s) in %2 ms")
                                            .arg(pictures.size())
                                            .arg(clock.elapsed());
    return pictures;
}

} // namespace quillet
