/*
 * Lists Qt's screens as ScreenInfo records and reports through one callback when a screen is
 * added, removed, resized or made primary. The signals carry no details onward: the listener calls
 * screens() again for the new picture.
 */
#include "platform/linux/qt_screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillet {

namespace {
Rect yUp(const QRect& r) { return Rect {double(r.x()), double(r.y()), double(r.width()), double(r.height())}.flipped(); }
} // namespace

QtScreens::QtScreens(QObject* parent)
    : QObject(parent)
{
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A new screen has to be watched before the listener hears of it, or its later geometry
    // changes would go unnoticed.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        notify();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { notify(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { notify(); });
}

void QtScreens::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { notify(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { notify(); });
}

void QtScreens::notify()
{
    if (onChange_)
        onChange_();
}

void QtScreens::setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

std::uint32_t QtScreens::displayIdOf(const QString& name)
{
    std::uint32_t hash = 2166136261u;
    for (char byte : name.toUtf8()) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed: 0xC3 would
        // enter the hash as 0xFFFFFFC3 and give other ids.
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return hash;
}

ScreenInfo QtScreens::describe(const QScreen& screen)
{
    ScreenInfo info;
    info.frame = yUp(screen.geometry());
    info.visibleFrame = yUp(screen.availableGeometry());
    info.name = screen.name().toStdString();
    // A nameless screen gets no id of its own, since all such screens would hash alike.
    if (!screen.name().isEmpty())
        info.displayId = displayIdOf(screen.name());
    return info;
}

std::vector<ScreenInfo> QtScreens::screens() const
{
    std::vector<ScreenInfo> out;
    // The primary screen comes first, then the others in Qt's order.
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        out.push_back(describe(*primary));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            out.push_back(describe(*screen));
    return out;
}

} // namespace quillet
