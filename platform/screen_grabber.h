// Still pictures of whole screens, as the X server shows them now.
#pragma once

#include <QImage>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace quillet {

enum class ScreenListError { unavailable };

inline std::string_view describe(ScreenListError error)
{
    switch (error) {
    case ScreenListError::unavailable: return "the screen list could not be read";
    }
    return "unknown screen list error";
}

class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    // The display ids of the screens attached now.
    virtual Expected<std::vector<std::uint32_t>, ScreenListError> listDisplays() = 0;
    // The screen's picture in device pixels; a null image when the grab gave nothing.
    virtual QImage grab(std::uint32_t displayID) = 0;
};

} // namespace quillet
