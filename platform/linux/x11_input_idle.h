// Time since the last key press on an X display, from XInput2 raw key events
// selected on the root window (seen whatever window has the focus, without
// grabbing anything). Without XInput2 it falls back to the X screensaver's
// idle time, which counts the mouse too. Without either (no X display, a
// Wayland session) it answers "long ago", logged once, so a caller waiting
// for a pause in typing is never held off for good.
#pragma once

#include <QObject>

#include <cstdint>

#include "core/duration.h"
#include "platform/input_idle.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace quillet {

class X11InputIdle final : public QObject, public InputIdleReading {
    Q_OBJECT

public:
    enum class Source { keyEvents, anyInput, none };
    // What a failed reading answers, in seconds.
    static constexpr double kUnknown = 1e6;

    // `display`: an X display name; empty means $DISPLAY.
    explicit X11InputIdle(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11InputIdle() override;

    double sinceTyping() const override;
    Source source() const { return source_; }

private:
    void readEvents() const;
    std::optional<double> screensaverIdle() const;
    void fail(const char* why);

    xcb_connection_t* xcb_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t xiOpcode_ = 0;
    Source source_ = Source::none;
    QSocketNotifier* notifier_ = nullptr;
    mutable Duration lastKey_;
    mutable bool failureLogged_ = false;
};

} // namespace quillet
