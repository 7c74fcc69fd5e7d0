/*
 * Finds out whether the screen can be read by asking the X server for one pixel of the root window
 * over a short-lived connection; a reply without an error counts as permission.
 */
#include "platform/linux/linux_screen_capture_permission.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace quillet {

bool LinuxScreenCapturePermission::preflight() const
{
    const char* name = display_.isEmpty() ? std::getenv("DISPLAY") : display_.constData();
    if (!name || !*name)
        return false;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name, &screenNumber);
    bool allowed = false;
    // xcb_connect returns an object even on failure, so errors are asked for here and the
    // disconnect below runs on both paths.
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (it.rem) {
            const auto cookie
                = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, it.data->root, 0, 0, 1, 1, ~0u);
            xcb_generic_error_t* error = nullptr;
            xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, &error);
            allowed = reply && !error;
            std::free(reply);
            std::free(error);
        }
    }
    xcb_disconnect(connection);
    return allowed;
}

} // namespace quillet
