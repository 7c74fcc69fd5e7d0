// Full-screen windows on X11, read from the window manager's EWMH
// properties over a connection of our own, pumped on the main thread.
//
// A display counts as full screen when the topmost visible client over it
// (on the current desktop, not minimised, not a dock or the desktop, not one
// of ours) is in the _NET_WM_STATE_FULLSCREEN state and covers the display.
// Changes are the root's _NET_CURRENT_DESKTOP and _NET_ACTIVE_WINDOW, and the
// active window's _NET_WM_STATE (F11 in a browser changes neither root
// property).
//
// Without an EWMH window manager (nothing answers _NET_SUPPORTING_WM_CHECK,
// or _NET_WM_STATE_FULLSCREEN / _NET_CLIENT_LIST_STACKING are not supported)
// the watch is unavailable. That is decided on the first question and kept:
// a window manager started later is not noticed. An X virtual desktop spans
// every monitor, so "the current Space of a display" is the current desktop
// as seen on that monitor.
#pragma once

#include <QObject>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fullscreen_watch.h"
#include "platform/linux/coalesced_call.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace quillet {

class EwmhFullScreenWatch final : public QObject, public FullScreenWatch {
    Q_OBJECT

public:
    struct Monitor {
        std::string name;
        QRect geometry; // in X pixels, y down
        bool primary = false;
    };
    using Monitors = std::function<std::vector<Monitor>()>;

    // `display`: an X display name, empty means $DISPLAY. `monitors`: the
    // displays to report, named as the screens are; empty means Qt's screens.
    explicit EwmhFullScreenWatch(const QByteArray& display = {}, Monitors monitors = {}, QObject* parent = nullptr);
    ~EwmhFullScreenWatch() override;

    bool isAvailable() override;
    std::optional<nlohmann::json> displaySpaces() override;
    void setOnChange(std::function<void(Change)> onChange) override { onChange_ = std::move(onChange); }

    // Qt's screens in X pixels; the primary one is the main display.
    static std::vector<Monitor> qtMonitors();

private:
    struct Atoms;
    void readEvents();
    void followActiveWindow();
    void readEventsSoon();

    xcb_connection_t* xcb_ = nullptr;
    std::uint32_t root_ = 0;
    std::unique_ptr<Atoms> atoms_;
    Monitors monitors_;
    QSocketNotifier* notifier_ = nullptr;
    std::uint32_t watched_ = 0; // the active window whose state we follow
    std::optional<bool> available_;
    CoalescedCall drain_ {this, [this] { readEvents(); }};
    std::function<void(Change)> onChange_;
};

} // namespace quillet
