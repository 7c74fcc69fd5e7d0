/*
 * Qt's window events and the server's visibility events both end in update(), which combines them
 * into one flag and reports only its changes. Qt events also lead to selectVisibilityEvents(),
 * because the X window behind a QWindow can be replaced and the new one starts without our event
 * mask.
 */
#include "platform/linux/x11_window_visibility.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace quillet {

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11WindowVisibility::X11WindowVisibility(QWindow* window, QObject* parent)
    : QObject(parent)
    , window_(window)
{
    if (window_) {
        window_->installEventFilter(this);
        connect(window_, &QWindow::visibilityChanged, this, &X11WindowVisibility::update);
    }
    // This filter sees the native events of the whole application, so nativeEventFilter() has to
    // pick out those of our window.
    QCoreApplication::instance()->installNativeEventFilter(this);
    selectVisibilityEvents();
    visible_ = window_ && window_->isVisible() && window_->visibility() != QWindow::Minimized && window_->isExposed();
}

X11WindowVisibility::~X11WindowVisibility()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11WindowVisibility::selectVisibilityEvents()
{
    xcb_connection_t* c = connection();
    // Only a window that has its X window; a new one (recreated) is asked again.
    if (!c || !window_ || !window_->handle())
        return;
    const auto id = std::uint32_t(window_->winId());
    // Show and Expose come repeatedly for the same window; leaving here keeps the obscured_ state
    // already learned for it.
    if (id == selectedOn_)
        return;
    auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    if (!attributes)
        return;
    // Changing the mask replaces everything this connection selected on the window, so Qt's own
    // bits are read back and kept; without them Qt would stop receiving its events.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    selectedOn_ = id;
    obscured_ = false;
}

bool X11WindowVisibility::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || selectedOn_ == 0)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
    if (visibility->window != selectedOn_)
        return false;
    // A partly covered window counts as visible; only the fully obscured state hides it.
    obscured_ = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
    update();
    // Qt has no use for it; let it pass all the same.
    return false;
}

bool X11WindowVisibility::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::PlatformSurface:
        case QEvent::Show:
        case QEvent::Expose:
            // Selecting comes before update(), since a new X window resets obscured_ and the flag
            // must be computed from that.
            selectVisibilityEvents();
            update();
            break;
        case QEvent::Hide:
            // A window mapped again is told its visibility anew.
            obscured_ = false;
            update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void X11WindowVisibility::update()
{
    const bool visible = window_ && window_->isVisible() && window_->visibility() != QWindow::Minimized
        && window_->isExposed() && !obscured_;
    if (visible == visible_)
        return;
    // Stored before the callback runs, so isVisible() called from inside it already gives the new
    // value.
    visible_ = visible;
    if (onChange_)
        onChange_(visible);
}

} // namespace quillet
