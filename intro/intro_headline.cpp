/*
 * Draws a centred, wrapping headline whose second part carries a gradient. layOut() breaks the
 * lines for measuring and painting alike, so the reported height fits what is drawn. Painting lays
 * the text out twice: a plain probe finds the height and the word's place, and only then can the
 * gradient be set for the layout that is drawn.
 */
#include "intro/intro_headline.h"

#include <QPainter>
#include <QTextLine>

#include <cmath>

#include "intro/intro_page.h"

namespace quillet {

IntroHeadline::IntroHeadline(const QString& lead, const QString& word, QWidget* parent)
    : QWidget(parent), lead_(lead), word_(word)
{
    setFont(IntroPage::headlineFont());
    setAccessibleName(text());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapping makes the height depend on the width, so layouts have to ask heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void IntroHeadline::setColours(const IntroColours& colours)
{
    colours_ = colours;
    update();
}

qreal IntroHeadline::layOut(QTextLayout& layout, qreal width, const QList<QTextLayout::FormatRange>& formats) const
{
    layout.setText(text());
    layout.setFont(font());
    // Formats set after the layout would drop its lines.
    layout.setFormats(formats);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    // createLine() returns an invalid line once the text is used up. Each line needs its width
    // first, as that decides how much text it takes and where the next begins.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

int IntroHeadline::heightForWidth(int width) const
{
    QTextLayout layout;
    // A width of zero or less is laid out as 1, and the height is rounded up so that the last line
    // is not cut.
    return int(std::ceil(layOut(layout, qMax(width, 1))));
}

QSize IntroHeadline::sizeHint() const
{
    // The two spare pixels are slack for rounding; a width slightly too small would wrap the text.
    const int width = fontMetrics().horizontalAdvance(text()) + 2;
    return {width, heightForWidth(width)};
}

QSize IntroHeadline::minimumSizeHint() const { return {60, heightForWidth(60)}; }

void IntroHeadline::paintEvent(QPaintEvent*)
{
    QTextLayout probe;
    const qreal height = layOut(probe, width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Text taller than the widget gets a negative offset and runs over equally at top and bottom:
    // 80 in 60 starts at -10.
    const QPointF origin(0, (this->height() - height) / 2);

    QVector<QTextLayout::FormatRange> formats;
    QTextLayout::FormatRange lead;
    lead.start = 0;
    lead.length = int(lead_.size());
    lead.format.setForeground(colours_.headline());
    formats.append(lead);

    QTextLayout::FormatRange word;
    // The ranges count on text() being lead_ directly followed by word_.
    word.start = int(lead_.size());
    word.length = int(word_.size());
    if (colours_.increaseContrast) {
        word.format.setForeground(colours_.primary());
    } else {
        // The gradient spans the word's own box, even across a line break.
        qreal left = width(), right = 0;
        // left and right start crossed over, so the first line holding part of the word sets both.
        // With "Stop " and "Anytime" the word covers 5 to 12; a first line of 0 to 5 has no share
        // and is skipped.
        for (int i = 0; i < probe.lineCount(); ++i) {
            const QTextLine line = probe.lineAt(i);
            const int from = qMax(word.start, line.textStart());
            const int to = qMin(word.start + word.length, line.textStart() + line.textLength());
            if (from >= to)
                continue;
            left = qMin(left, line.cursorToX(from));
            right = qMax(right, line.cursorToX(to));
        }
        // Keeps the gradient at least one pixel wide, even when no line held any of the word.
        QLinearGradient gradient(left, 0, qMax(right, left + 1), 0);
        gradient.setColorAt(0, colours_.accentStart());
        gradient.setColorAt(1, colours_.accentEnd());
        word.format.setForeground(QBrush(gradient));
    }
    formats.append(word);
    QTextLayout layout;
    // The formats set colours and no font, so the probe's height and positions are used for this
    // layout too.
    layOut(layout, width(), formats);
    layout.draw(&painter, origin);
}

} // namespace quillet
