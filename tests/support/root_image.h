// What an X server's root window shows now, read straight from the server so
// that a compositor's output counts: for tests that check real windows.
#pragma once

#include <QImage>

namespace quillet::testing {

// The top-left `width` x `height` pixels of the root window of the display in
// DISPLAY, as RGB32; null when the server gives none.
QImage rootImage(int width, int height);

} // namespace quillet::testing
