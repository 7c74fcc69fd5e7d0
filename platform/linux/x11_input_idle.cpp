#include "platform/linux/x11_input_idle.h"

#include <QSocketNotifier>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

#include "platform/linux/system_focus_clock.h"
#include "platform/log.h"

namespace quillet {

X11InputIdle::X11InputIdle(const QByteArray& display, QObject* parent)
    : QObject(parent)
    , lastKey_(SystemFocusClock::continuousNow() - Duration::fromSeconds(kUnknown))
{
    xcb_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(xcb_)) {
        xcb_disconnect(xcb_);
        xcb_ = nullptr;
        fail("no X display");
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data->root;

    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(xcb_, &xcb_input_id);
    if (xi && xi->present) {
        auto* version = xcb_input_xi_query_version_reply(xcb_, xcb_input_xi_query_version(xcb_, 2, 2), nullptr);
        const bool xi2 = version && version->major_version >= 2;
        std::free(version);
        if (xi2) {
            struct {
                xcb_input_event_mask_t head;
                std::uint32_t bits;
            } mask {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
            xcb_generic_error_t* error
                = xcb_request_check(xcb_, xcb_input_xi_select_events_checked(xcb_, root_, 1, &mask.head));
            if (!error) {
                xiOpcode_ = xi->major_opcode;
                source_ = Source::keyEvents;
            }
            std::free(error);
        }
    }
    if (source_ == Source::keyEvents) {
        // Until the first key press, the idle time of all input is the best
        // guess there is: no key can have been pressed more recently.
        if (auto idle = screensaverIdle())
            lastKey_ = SystemFocusClock::continuousNow() - Duration::fromSeconds(*idle);
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(xcb_), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
        return;
    }
    if (screensaverIdle()) {
        source_ = Source::anyInput;
        qCInfo(Log::app()).noquote() << QStringLiteral("Key idle time: no XInput2, using the screensaver's idle time");
        return;
    }
    fail("no XInput2 and no screensaver extension");
}

X11InputIdle::~X11InputIdle()
{
    delete notifier_;
    if (xcb_)
        xcb_disconnect(xcb_);
}

void X11InputIdle::fail(const char* why)
{
    source_ = Source::none;
    qCWarning(Log::app()).noquote()
        << QStringLiteral("Key idle time unavailable (%1): counting as no recent key press").arg(QLatin1String(why));
}

void X11InputIdle::readEvents() const
{
    if (!xcb_)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
        if ((event->response_type & 0x7F) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->extension == xiOpcode_ && generic->event_type == XCB_INPUT_RAW_KEY_PRESS)
                lastKey_ = SystemFocusClock::continuousNow();
        }
        std::free(event);
    }
}

std::optional<double> X11InputIdle::screensaverIdle() const
{
    if (!xcb_)
        return std::nullopt;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(xcb_, &xcb_screensaver_id);
    if (!ext || !ext->present)
        return std::nullopt;
    auto* info = xcb_screensaver_query_info_reply(xcb_, xcb_screensaver_query_info(xcb_, root_), nullptr);
    if (!info)
        return std::nullopt;
    const double seconds = double(info->ms_since_user_input) / 1000.0;
    std::free(info);
    return seconds;
}

double X11InputIdle::sinceTyping() const
{
    switch (source_) {
    case Source::keyEvents: {
        // Events may wait unread when the event loop has not run yet.
        readEvents();
        if (xcb_connection_has_error(xcb_))
            break;
        return std::max(0.0, (SystemFocusClock::continuousNow() - lastKey_).toSeconds());
    }
    case Source::anyInput:
        if (auto idle = screensaverIdle())
            return *idle;
        break;
    case Source::none:
        return kUnknown;
    }
    if (!failureLogged_) {
        failureLogged_ = true;
        qCWarning(Log::app()).noquote()
            << QStringLiteral("Key idle time unavailable (the X connection failed): counting as no recent key press");
    }
    return kUnknown;
}

} // namespace quillet
