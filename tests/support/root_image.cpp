/*
 * Asks the X server for the root window's pixels over a connection that is opened and closed
 * within the one call.
 */
#include "tests/support/root_image.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace quillet::testing {

QImage rootImage(int width, int height)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* reply = xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, std::uint16_t(width), std::uint16_t(height), ~0u),
        nullptr);
    QImage image;
    if (reply) {
        // This QImage only borrows the reply's bytes, so copy() has to come before the reply is
        // freed.
        image = QImage(xcb_get_image_data(reply), width, height, QImage::Format_RGB32).copy();
        std::free(reply);
    }
    xcb_disconnect(c);
    return image;
}

} // namespace quillet::testing
