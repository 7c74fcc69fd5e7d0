/*
 * Lays out a header, a box of rows and a footer, and paints the box's background and hairlines
 * itself. The box is a plain widget that draws nothing, so what paintEvent() puts on the section
 * shows through behind the rows. Rows come from row() or are bare controls, and addRow() passes
 * them to the box. Header and footer stay in the layout and are hidden while their text is empty.
 */
#include "settings/card_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "notch/text_styles.h"
#include "settings/heading_label.h"

namespace quillet {

CardSection::CardSection(const QString& header, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    header_ = new HeadingLabel(header, this);
    header_->setFont(TextStyles::font(TextStyles::Style::footnote, QFont::DemiBold));
    header_->setContentsMargins(10, 0, 10, 0);
    header_->setVisible(!header.isEmpty());
    layout->addWidget(header_);
    box_ = new QWidget(this);
    rows_ = new QVBoxLayout(box_);
    rows_->setContentsMargins(12, 2, 12, 2);
    // The one pixel between rows is where paintEvent() draws the hairline; without it the line
    // would run under the row above.
    rows_->setSpacing(1);
    layout->addWidget(box_);
    footer_ = secondary({}, this);
    footer_->setFont(TextStyles::font(TextStyles::Style::footnote));
    footer_->setContentsMargins(10, 0, 10, 0);
    footer_->hide();
    layout->addWidget(footer_);
}

void CardSection::addRow(QWidget* row)
{
    // The box becomes the row's parent and so deletes it; callers may build rows without one.
    row->setParent(box_);
    // Bare controls get the height of a titled row.
    if (!row->layout())
        row->setMinimumHeight(std::max(row->sizeHint().height(), 32));
    rows_->addWidget(row);
}

void CardSection::setFooter(const QString& text)
{
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
}

QColor CardSection::secondaryColor(const QPalette& palette)
{
    // Fading the text colour instead of naming a grey keeps the label in tune with light and dark
    // palettes.
    QColor c = palette.color(QPalette::WindowText);
    c.setAlphaF(0.62);
    return c;
}

QColor CardSection::tertiaryColor(const QPalette& palette)
{
    QColor c = palette.color(QPalette::WindowText);
    c.setAlphaF(0.38);
    return c;
}

QLabel* CardSection::secondary(const QString& text, QWidget* parent, bool oneLine)
{
    auto* label = new QLabel(text, parent);
    // Plain text, so that angle brackets in a string aren't taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(!oneLine);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, secondaryColor(p));
    label->setPalette(p);
    return label;
}

QWidget* CardSection::row(const QString& title, const QString& detail, QWidget* trailing, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 7, 0, 7);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(title, row);
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("rowTitle"));
    texts->addWidget(name);
    if (!detail.isEmpty()) {
        QLabel* second = secondary(detail, row);
        second->setObjectName(QStringLiteral("rowDetail"));
        second->setFont(TextStyles::font(TextStyles::Style::callout));
        texts->addWidget(second);
    }
    // The stretch gives the texts the spare width and pushes the control to the right edge.
    layout->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

void CardSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel inward, so the one-pixel pen falls on whole pixels and isn't cut off at the
    // edge.
    const QRectF box = QRectF(box_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.05);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.1);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 8, 8);
    // Hairlines between the rows that show.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(edge, 1));
    bool first = true;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* w = rows_->itemAt(i)->widget();
        // isHidden() tells of rows hidden on their own account. Skipping them before the test of
        // first means no line appears above the first row that shows.
        if (!w || w->isHidden())
            continue;
        if (!first) {
            // Row positions are relative to the box, the painter to the section: a box at 20 with
            // a row at 40 puts the line at 59.
            const int y = box_->y() + w->y() - 1;
            painter.drawLine(box_->x() + 12, y, box_->x() + box_->width() - 12, y);
        }
        first = false;
    }
}

} // namespace quillet
