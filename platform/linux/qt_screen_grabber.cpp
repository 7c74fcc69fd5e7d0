#include "platform/linux/qt_screen_grabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "platform/linux/qt_screens.h"

namespace quillet {

Expected<std::vector<std::uint32_t>, ScreenListError> QtScreenGrabber::listDisplays()
{
    if (!qGuiApp)
        return unexpected(ScreenListError::unavailable);
    std::vector<std::uint32_t> ids;
    for (const QScreen* screen : QGuiApplication::screens())
        ids.push_back(QtScreens::displayIdOf(screen->name()));
    return ids;
}

QImage QtScreenGrabber::grab(std::uint32_t displayID)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (QtScreens::displayIdOf(screen->name()) != displayID)
            continue;
        // Window 0 is the root: the rectangle is the screen's own, in its
        // logical coordinates; the pixmap comes in device pixels.
        const QImage image = screen->grabWindow(0).toImage();
        return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
    }
    return {};
}

} // namespace quillet
