// The desktop picture on X11: the pixmap a desktop or a picture setter put
// on the root window (_XROOTPMAP_ID, or ESETROOT_PMAP_ID), else the file the
// desktop's picture setting names (GNOME, KDE Plasma, Xfce). The pixmap is
// checked for existence, depth and size before a byte of it is read; the
// file's size is read from its header and capped before it is decoded, and
// it is decoded straight to the screen's size. The settings are asked once
// per call, within kSettingsTimeout together. Main thread only.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/expected.h"
#include "platform/desktop_picture.h"

namespace quillet {

class X11DesktopPicture final : public DesktopPicture {
public:
    static constexpr std::chrono::milliseconds kSettingsTimeout {2000};

    // The file the desktop's setting names; none without a setting, or the
    // failure of asking.
    using SettingFile = std::function<Expected<std::optional<std::string>, Failure>()>;

    // None: the application's own connection. An empty setting reads the
    // desktop's own.
    explicit X11DesktopPicture(xcb_connection_t* connection = nullptr, SettingFile setting = {});

    Expected<QImage, Failure> picture(const QRect& area, const QSize& pixels) override;

    // The desktop's own setting, by XDG_CURRENT_DESKTOP.
    static Expected<std::optional<std::string>, Failure> desktopSetting();
    // A file of any size or format, decoded to fill `pixels` (the middle
    // kept), capped before decoding.
    static Expected<QImage, Failure> readFile(const std::string& path, const QSize& pixels);

private:
    Expected<QImage, Failure> fromPixmap(xcb_connection_t* c, xcb_pixmap_t pixmap, const QRect& area, const QSize& pixels);

    xcb_connection_t* connection_;
    SettingFile setting_;
};

} // namespace quillet
