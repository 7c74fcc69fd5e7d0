// The colours every intro page shares, for one scheme and contrast setting.
#pragma once

#include <QColor>

namespace quillet {

struct IntroColours {
    bool dark = false;
    bool increaseContrast = false;

    // The primary text colour that stands in for tinted texts under
    // Increase Contrast.
    QColor primary() const;
    QColor headline() const;
    QColor line() const;
    QColor accentStart() const;
    QColor accentEnd() const;
    QColor buttonLabel() const;
    QColor hintFill() const;
    QColor ground() const;
    // White on dark, black on light: borders and card fills.
    QColor contrastInk(double alpha) const;
};

} // namespace quillet
