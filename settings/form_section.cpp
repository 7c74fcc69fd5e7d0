/*
 * Stacks a header, a framed group and a footer, with addRow() filling the group. Each row gets a
 * hairline above it, even the first, and is watched through eventFilter(), so refreshLines() runs
 * again when a row is shown or hidden. Callers can therefore simply call setVisible() on a row.
 */
#include "settings/form_section.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "notch/text_styles.h"

namespace quillet {

namespace {

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(TextStyles::font(TextStyles::Style::footnote));
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setContentsMargins(8, 0, 8, 0);
    label->setVisible(!text.isEmpty());
    return label;
}

} // namespace

FormSection::FormSection(const QString& header, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    header_ = note(header, this);
    group_ = new QFrame(this);
    // QLabel is a QFrame too, so the style rule names this object; a plain QFrame rule would also
    // draw the border round labels inside the rows.
    group_->setObjectName(QStringLiteral("formGroup"));
    group_->setStyleSheet(
        QStringLiteral("QFrame#formGroup { background: palette(base); border: 1px solid palette(midlight); "
                       "border-radius: 8px; }"));
    rows_ = new QVBoxLayout(group_);
    rows_->setContentsMargins(12, 4, 12, 4);
    rows_->setSpacing(0);
    footer_ = note({}, this);
    layout->addWidget(header_);
    layout->addWidget(group_);
    layout->addWidget(footer_);
}

void FormSection::addRow(QWidget* row)
{
    auto* line = new QFrame(group_);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: palette(midlight); border: none;"));
    rows_->addWidget(line);
    // The group owns the row from here on. lines_ keeps a bare pointer and is never pruned, so
    // hide a row rather than delete it.
    row->setParent(group_);
    rows_->addWidget(row);
    lines_.emplace_back(line, row);
    row->installEventFilter(this);
    refreshLines();
}

bool FormSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        refreshLines();
    return QWidget::eventFilter(watched, event);
}

void FormSection::refreshLines()
{
    bool before = false;
    for (auto& [line, row] : lines_) {
        // isHidden() reads the row's own flag; isVisible() would be false for every row until the
        // window shows. Rows shown, hidden, shown give lines off, off, on.
        const bool shows = !row->isHidden();
        line->setVisible(shows && before);
        before = before || shows;
    }
}

void FormSection::setFooter(const QString& text)
{
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
}

QString FormSection::headerText() const { return header_->text(); }
QString FormSection::footerText() const { return footer_->text(); }

} // namespace quillet
