// A desktop picture that gives what the test set: one answer for every
// screen, and the areas it was asked for.
#pragma once

#include <vector>

#include "platform/desktop_picture.h"

namespace quillet {

class FakeDesktopPicture final : public DesktopPicture {
public:
    Expected<QImage, Failure> answer = unexpected(Failure::noPicture);
    std::vector<QRect> asked;

    Expected<QImage, Failure> picture(const QRect& area, const QSize& pixels) override
    {
        asked.push_back(area);
        if (!answer)
            return answer;
        // As the real one does: the screen's size.
        return answer->isNull() ? answer.value() : answer->scaled(pixels);
    }
};

} // namespace quillet
