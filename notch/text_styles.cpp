#include "notch/text_styles.h"

#include <QString>

namespace quillet {

double TextStyles::pointSize(Style style)
{
    switch (style) {
    case Style::footnote:
    case Style::caption:
    case Style::caption2:
        return 10;
    case Style::callout:
        return 12;
    case Style::body:
    case Style::headline:
        return 13;
    case Style::title3:
        return 15;
    case Style::title2:
        return 17;
    case Style::title:
        return 22;
    case Style::largeTitle:
        return 26;
    }
    return 13;
}

QFont TextStyles::font(Style style, QFont::Weight weight)
{
    QFont font(QString::fromLatin1(kFamily.data(), static_cast<qsizetype>(kFamily.size())));
    // Pixel sizes: the island is laid out in points that are device-
    // independent pixels, whatever the screen's dots per inch.
    font.setPixelSize(static_cast<int>(pointSize(style)));
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace quillet
