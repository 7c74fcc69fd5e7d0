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
    xcb_disconnect(connection_);
}

xcb_keycode_t OtherXClient::keycode(xcb_keysym_t keysym)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

bool OtherXClient::grab(xcb_keysym_t keysym)
{
    const xcb_keycode_t code = keycode(keysym);
    if (code == 0)
        return false;
    auto* error = xcb_request_check(connection_,
        xcb_grab_key_checked(connection_, 0, root_, 0, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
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
    if (granted)
        std::free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, code, root_, mask)));
    return granted;
}

} // namespace quillet::testing
