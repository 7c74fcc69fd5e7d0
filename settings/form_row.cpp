/*
 * Both ways of making a row end in build(): the public constructor puts the title on a wrapped
 * label, makeSwitch() puts it on a check box. After either, just one of title_ and check_ is set,
 * and title() reads that one. The symbol is no child widget: setSymbol() reserves room for it in
 * the widget's left margin and paintEvent() draws it there.
 */
#include "settings/form_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include "notch/text_styles.h"
#include "settings/settings_symbols.h"

namespace quillet {

FormRow::FormRow(QWidget* parent) : QWidget(parent) {}

FormRow::FormRow(const QString& title, const QString& detail, QWidget* trailing, QWidget* parent) : QWidget(parent)
{
    title_ = new QLabel(title, this);
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    build(title_, detail, trailing);
}

FormRow* FormRow::makeSwitch(const QString& title, const QString& detail, QWidget* parent)
{
    // This constructor makes neither title nor layout. check_ must be set before build(), which
    // reads it to decide on the detail's indent.
    auto* row = new FormRow(parent);
    row->check_ = new QCheckBox(title, row);
    row->build(row->check_, detail, nullptr);
    return row;
}

void FormRow::build(QWidget* titleWidget, const QString& detail, QWidget* trailing)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(titleWidget);
    if (!detail.isEmpty()) {
        detail_ = new QLabel(detail, this);
        detail_->setTextFormat(Qt::PlainText);
        detail_->setWordWrap(true);
        detail_->setFont(TextStyles::font(TextStyles::Style::callout));
        detail_->setForegroundRole(QPalette::PlaceholderText);
        if (check_) {
            // The second line sits under the switch's title, past the box.
            detail_->setIndent(style()->pixelMetric(QStyle::PM_IndicatorWidth)
                + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
        }
        words->addWidget(detail_);
    }
    layout->addLayout(words, 1);
    trailing_ = trailing;
    if (trailing) {
        trailing->setParent(this);
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void FormRow::setSymbol(std::string symbol)
{
    symbol_ = std::move(symbol);
    QMargins margins = contentsMargins();
    // The widget's margin adds to the layout's, so the words move right by 20 + 8 = 28 pixels with
    // a symbol and by 0 once it is empty.
    margins.setLeft(symbol_.empty() ? 0 : kSymbolWidth + 8);
    setContentsMargins(margins);
    update();
}

QString FormRow::title() const { return check_ ? check_->text() : title_->text(); }
QString FormRow::detail() const { return detail_ ? detail_->text() : QString(); }

void FormRow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (symbol_.empty())
        return;
    QPainter painter(this);
    const QColor color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::PlaceholderText);
    const int side = 16;
    // Across the 20-pixel strip x is (20 - 16) / 2 = 2; y is fixed, so the symbol stays near the
    // top when the words wrap.
    SettingsSymbols::paint(painter, symbol_, QRectF((kSymbolWidth - side) / 2.0, 12, side, side), color);
}

} // namespace quillet
