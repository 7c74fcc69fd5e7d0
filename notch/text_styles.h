// Our fixed table of text styles: the point sizes and weights the island
// and the menus use, so every view draws the same "body" or "title 3".
// Sizes follow the desktop text sizes the island was designed with: body
// 13, callout 12, footnote 10, title 3 15, title 2 17, title 22, large
// title 26; caption and caption 2 10, headline 13 (bold by its callers). The family is DejaVu Sans, whose digits all have one width,
// which keeps a ticking clock from jittering (Qt 6.4 cannot switch on the
// tabular-figures feature of other fonts).
#pragma once

#include <QFont>

#include <string_view>

namespace quillet {

struct TextStyles {
    enum class Style { footnote, callout, body, title3, title2, title, largeTitle, caption, caption2, headline };

    static constexpr std::string_view kFamily = "DejaVu Sans";

    static double pointSize(Style style);
    static QFont font(Style style, QFont::Weight weight = QFont::Normal);
};

} // namespace quillet
