// Paints the sidebar: a heading in the text colour at 70 %, a pane row as
// its coloured icon and title, the chosen row on a rounded highlight.
#pragma once

#include <QStyledItemDelegate>

#include <string_view>

#include "core/settings_tint.h"

namespace quillet {

class SettingsSidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kIconSide = 26;
    static constexpr double kIconRadius = 7;
    static constexpr double kSymbolPoints = 14;
    static constexpr int kRowHeight = 34;
    static constexpr int kHeadingHeight = 30;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The white symbol centred on a rounded square of the tint.
    static void paintIcon(QPainter& painter, const QRectF& box, std::string_view symbol, SettingsTint tint);
};

} // namespace quillet
