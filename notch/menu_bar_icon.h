// The tray item's picture "MenuBarIcon": a quill laid across a pill, drawn in
// one colour like a template image. Panels differ in colour and X11 trays
// cannot tell us theirs, so the glyph is light with a dark outline and reads
// on light and dark panels alike. The update variant carries a small round
// dot in the accent colour, 3 units in from the top right on a 22-unit grid.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

namespace quillet {

class MenuBarIcon {
public:
    static constexpr const char* kName = "MenuBarIcon";
    static constexpr double kGrid = 22;
    static constexpr double kDotSize = 7;
    static constexpr double kDotInset = 3;

    // Every size a tray asks for, drawn anew.
    static QIcon icon(bool updateDot, const QColor& accent);
    static QImage image(int pixels, bool updateDot, const QColor& accent);
};

} // namespace quillet
