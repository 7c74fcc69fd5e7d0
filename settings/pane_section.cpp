/*
 * Stacks a header, a box of rows and a footer, and paints the box's background itself. The box is
 * a plain child widget that only holds the rows; paintEvent reads its geometry, so the background
 * follows the layout as rows come and go.
 */
#include "settings/pane_section.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "notch/text_styles.h"

namespace quillet {

PaneSection::PaneSection(const QString& header, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    header_ = new QLabel(header, this);
    header_->setTextFormat(Qt::PlainText);
    header_->setFont(TextStyles::font(TextStyles::Style::footnote, QFont::DemiBold));
    header_->setForegroundRole(QPalette::PlaceholderText);
    // A hidden label takes no room in the layout, so an untitled section starts right at its box.
    header_->setVisible(!header.isEmpty());
    layout->addWidget(header_);
    box_ = new QWidget(this);
    rows_ = new QVBoxLayout(box_);
    rows_->setContentsMargins(12, 8, 12, 8);
    rows_->setSpacing(10);
    layout->addWidget(box_);
    footer_ = note({}, this);
    footer_->hide();
    layout->addWidget(footer_);
}

QLabel* PaneSection::note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text shows characters such as < as they are instead of reading them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(TextStyles::font(TextStyles::Style::footnote));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The layout makes the row a child of box_, which then owns it.
void PaneSection::addRow(QWidget* row) { rows_->addWidget(row); }

void PaneSection::setFooter(const QString& text)
{
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
}

void PaneSection::paintEvent(QPaintEvent*)
{
    // The rows' box: the text colour at a faint opacity, so it reads in light
    // and dark palettes alike.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.05f);
    QPainterPath path;
    // The half-pixel shift keeps the one-pixel edge, drawn on this same path, within the box.
    path.addRoundedRect(QRectF(box_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, fill);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.1f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(path);
}

} // namespace quillet
