/*
 * Draws the sidebar's items from the roles the sidebar stores: kindRole picks heading or pane row,
 * and paneRole and tintRole give the row its symbol and colour. sizeHint() makes the same choice
 * of kind for the height, so the two must agree. paintIcon() is static and restores the painter,
 * so it can also be used without a delegate.
 */
#include "settings/settings_sidebar_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include "core/settings_pane.h"
#include "notch/text_styles.h"
#include "settings/settings_sidebar.h"
#include "settings/settings_symbols.h"

namespace quillet {
namespace {

constexpr int kSide = 10;

QColor tintColour(SettingsTint tint)
{
    const LookRgb c = colour(tint);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
}

} // namespace

void SettingsSidebarDelegate::paintIcon(QPainter& painter, const QRectF& box, std::string_view symbol, SettingsTint tint)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tintColour(tint));
    painter.drawRoundedRect(box, kIconRadius, kIconRadius);
    // 14-point symbol at 96 dpi, inset a little like a glyph's side bearings.
    const double side = kSymbolPoints * 96.0 / 72.0 * 0.82;
    const QRectF glyph(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    SettingsSymbols::paint(painter, symbol, glyph, Qt::white);
    painter.restore();
}

void SettingsSidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& palette = option.palette;
    // One pixel is taken off the top and bottom, so the highlights of neighbouring rows stay two
    // pixels apart.
    const QRect r = option.rect.adjusted(kSide / 2, 1, -kSide / 2, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (index.data(SettingsSidebar::kindRole).toInt() == SettingsSidebar::heading) {
        // The Active colour group is named outright, so the text does not change colour when the
        // window becomes inactive.
        QColor ink = palette.color(QPalette::Active, QPalette::WindowText);
        ink.setAlphaF(0.7f);
        painter->setPen(ink);
        painter->setFont(TextStyles::font(TextStyles::Style::footnote, QFont::DemiBold));
        painter->drawText(r.adjusted(kSide / 2, 0, 0, -4), Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
        painter->restore();
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    if (selected || (option.state & QStyle::State_MouseOver)) {
        QColor fill = palette.color(QPalette::Active, QPalette::Highlight);
        // Hover alone gives a faint fill of 12 %. A selected row is solid while the view has focus
        // or its window is active, and drops to 60 % only when neither holds.
        if (!selected)
            fill.setAlphaF(0.12f);
        else if (!(option.state & QStyle::State_HasFocus) && !(option.state & QStyle::State_Active))
            fill.setAlphaF(0.6f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(r, 6, 6);
    }
    const auto pane = SettingsPane(index.data(SettingsSidebar::paneRole).toInt());
    const auto tint = SettingsTint(index.data(SettingsSidebar::tintRole).toInt());
    const QRectF icon(r.left() + 4, r.center().y() - kIconSide / 2.0 + 0.5, kIconSide, kIconSide);
    paintIcon(*painter, icon, symbol(pane), tint);
    painter->setPen(palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::WindowText));
    painter->setFont(TextStyles::font(TextStyles::Style::body));
    // The text starts 38 pixels into the row: a 4-pixel margin, the 26-pixel icon and an 8-pixel
    // gap.
    const QRect text = r.adjusted(4 + kIconSide + 8, 0, -4, 0);
    // The title is shortened using the painter's own metrics, so the body font must be set before
    // this.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

QSize SettingsSidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool isHeading = index.data(SettingsSidebar::kindRole).toInt() == SettingsSidebar::heading;
    // The width is simply the one offered; only the height depends on the kind.
    return {option.rect.width(), isHeading ? kHeadingHeight : kRowHeight};
}

} // namespace quillet
