/*
 * Acts as a separate X client over its own xcb connection, so its grabs compete with those of the
 * code under test. Requests whose outcome matters are checked or have a reply, which makes the
 * call wait until the server has dealt with them.
 */
#include "tests/support/other_x_client.h"

#include <cstdlib>

namespace quillet::testing {

OtherXClient::OtherXClient(const QByteArray& display)
    : connection_(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr))
{
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    symbols_ = xcb_key_symbols_alloc(connection_);
}

OtherXClient::~OtherXClient()
{
    xcb_key_symbols_free(symbols_);
    // Closing the connection makes the server release this client's grabs and destroy its windows.
    xcb_disconnect(connection_);
}

xcb_keycode_t OtherXClient::keycode(xcb_keysym_t keysym)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    // The list is allocated by xcb and null when no key matches, hence the test here and the free
    // below.
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

bool OtherXClient::grab(xcb_keysym_t keysym)
{
    const xcb_keycode_t code = keycode(keysym);
    // Key code 0 means any key to the server, so going on would grab the whole keyboard.
    if (code == 0)
        return false;
    auto* error = xcb_request_check(connection_,
        xcb_grab_key_checked(connection_, 0, root_, 0, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    // No error means granted; a key that another client holds with the same modifiers gives an
    // access error.
    const bool granted = error == nullptr;
    std::free(error);
    return granted;
}

bool OtherXClient::canGrab(xcb_keycode_t code, std::uint16_t mask)
{
    auto* error = xcb_request_check(connection_,
        xcb_grab_key_checked(connection_, 0, root_, mask, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool granted = error == nullptr;
    std::free(error);
    // Ungrabbing also undoes a grab this client took earlier with grab() if the code and modifiers
    // match.
    if (granted)
        std::free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, code, root_, mask)));
    return granted;
}

bool OtherXClient::holdKeyboard()
{
    auto* reply = xcb_grab_keyboard_reply(connection_,
        xcb_grab_keyboard(connection_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    // A refusal arrives as an ordinary reply with another status, not as an error, so a reply
    // alone proves nothing.
    const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return granted;
}

void OtherXClient::letKeyboardGo()
{
    // Waited for, so a grab of ours that follows finds the keyboard free.
    std::free(xcb_request_check(connection_, xcb_ungrab_keyboard_checked(connection_, XCB_CURRENT_TIME)));
}

xcb_window_t OtherXClient::mapWindow(
    std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, bool overrideRedirect)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t window = xcb_generate_id(connection_);
    // The values must stand in the order of the mask bits: background pixel before
    // override-redirect.
    const std::uint32_t values[] = {screen->white_pixel, overrideRedirect ? 1u : 0u};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, x, y, width, height, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    // Waiting for the map covers the creation too, since the server handles one connection's
    // requests in order.
    std::free(xcb_request_check(connection_, xcb_map_window_checked(connection_, window)));
    return window;
}

void OtherXClient::raise(xcb_window_t window)
{
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    std::free(xcb_request_check(
        connection_, xcb_configure_window_checked(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above)));
}

} // namespace quillet::testing
