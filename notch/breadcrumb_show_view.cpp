/*
 * Paints a saved note back under a heading and its round number, as plain text wrapped to a
 * limited number of lines. The setters only store a value and ask for a repaint; noteLines() does
 * the wrapping afresh at each paint, so no cached layout can go stale. For screen readers an
 * accessible interface, created by a factory that the first view installs, reads the heading and
 * note straight from the view.
 */
#include "notch/breadcrumb_show_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "notch/text_styles.h"
#include "timer/localized_format.h"

namespace quillet {
namespace {

// Listed for lupdate, which can't see keys that reach localized() as a variable.
[[maybe_unused]] constexpr const char* kTexts[] = {
    QT_TRANSLATE_NOOP("Localizable", "You were working on"),
    QT_TRANSLATE_NOOP("Localizable", "Round %lld"),
};

QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

QFont headerFont() { return TextStyles::font(TextStyles::Style::callout, QFont::Medium); }
QFont noteFont() { return TextStyles::font(TextStyles::Style::title3, QFont::DemiBold); }
double lineHeight(const QFont& font) { return std::ceil(QFontMetricsF(font).height()); }

// The card is one element for the screen reader: the heading, with the note as its value.
class ShowBackAccessible final : public QAccessibleWidget {
public:
    explicit ShowBackAccessible(BreadcrumbShowBackView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* view = static_cast<const BreadcrumbShowBackView*>(widget());
        switch (t) {
        case QAccessible::Name:
            return view->headingText();
        case QAccessible::Value:
            return view->note();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    // Reporting no children keeps a screen reader from looking for further elements inside the
    // card.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

// Qt may ask this for any object in the program. A null result means the object isn't ours, and Qt
// goes on to its other factories.
QAccessibleInterface* accessibleFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<BreadcrumbShowBackView*>(object))
        return new ShowBackAccessible(view);
    return nullptr;
}

} // namespace

BreadcrumbShowBackView::BreadcrumbShowBackView(int round, const QString& note, TimerDisplay::Tone tone, double side,
    QWidget* parent)
    : QWidget(parent), round_(round), note_(note), tone_(tone), side_(side)
{
    // A function-local static is initialised once, so the first view built installs the factory
    // and later ones skip it.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
    // The card is only for reading, so mouse events pass to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BreadcrumbShowBackView::setNote(int round, const QString& note)
{
    round_ = round;
    note_ = note;
    update();
}

void BreadcrumbShowBackView::setTone(TimerDisplay::Tone tone)
{
    tone_ = tone;
    update();
}

void BreadcrumbShowBackView::setSide(double side)
{
    side_ = side;
    update();
}

QString BreadcrumbShowBackView::headingText() const { return localized("You were working on"); }

QString BreadcrumbShowBackView::roundText() const
{
    return fillPlaceholders(localized("Round %lld"), {localizedNumber(round_)});
}

// Never negative: a view narrower than its two sides gives 0, which noteLines() answers with no
// lines.
double BreadcrumbShowBackView::contentWidth() const { return std::max(0.0, width() - 2 * side_); }

// Wraps the note to the current width. An empty note, or no width to wrap to, gives an empty list,
// and paintEvent() then draws just the header row.
QStringList BreadcrumbShowBackView::noteLines() const
{
    QStringList lines;
    const double width = contentWidth();
    if (note_.isEmpty() || width <= 0)
        return lines;
    // A QTextLayout takes the text as it is: no markup is ever read from it.
    QTextLayout layout(note_, noteFont());
    QTextOption option;
    // Breaks between words where it can, and inside a word that is wider than the line by itself,
    // which would otherwise run past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Setting the width is what fills the line with text, so it has to come before
        // textLength() is read.
        line.setLineWidth(width);
        // lines holds the lines finished so far, so this is true on the last one allowed: with a
        // limit of 2, when one line is stored. That line is given all the remaining text, not just
        // its own part, so the ellipsis appears only if the rest doesn't fit.
        if (lines.size() == kMaxNoteLines - 1) {
            // The last line we show takes the rest of the note, cut to fit.
            const QString rest = note_.mid(line.textStart());
            lines << QFontMetricsF(noteFont()).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space at which the line was wrapped.
        lines << note_.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Reserves the full number of note lines whatever the note's length, so the hint doesn't change
// from one note to the next.
QSize BreadcrumbShowBackView::sizeHint() const
{
    const double h = lineHeight(headerFont()) + kSpacing + kMaxNoteLines * lineHeight(noteFont()) + kBottomPadding;
    return {440, static_cast<int>(std::ceil(h))};
}

void BreadcrumbShowBackView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    const QStringList lines = noteLines();
    const double headerHeight = lineHeight(headerFont());
    const double noteLine = lineHeight(noteFont());
    // Counts the lines really present, unlike sizeHint(), so a short note is centred as a smaller
    // block.
    const double content = headerHeight + kSpacing + static_cast<double>(lines.size()) * noteLine;
    const double width = contentWidth();
    // The bottom padding is taken off before halving, which lifts the block above the true middle:
    // with height 120, content 70 and padding 20, it starts at (120 - 70 - 20) / 2 = 15. In a view
    // that is too low it starts at 0.
    double y = std::max(0.0, (height() - content - kBottomPadding) / 2);

    const QFont header = headerFont();
    const QFontMetricsF headerMetrics(header);
    p.setFont(header);
    const QString round = roundText();
    const double roundWidth = std::min(headerMetrics.horizontalAdvance(round), width);
    const QRectF headerRow(side_, y, width, headerHeight);
    p.setPen(QColor::fromRgbF(1, 1, 1, 0.55f));
    p.drawText(headerRow, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
        headerMetrics.elidedText(round, Qt::ElideRight, width));
    const TimerDisplay::Color tone = TimerDisplay::color(tone_);
    p.setPen(QColor::fromRgbF(static_cast<float>(tone.red), static_cast<float>(tone.green),
        static_cast<float>(tone.blue)));
    // The heading gives way to the round text. At a width of 392 with a round text of 60, it has
    // 392 - 60 - 12 = 320 before it is elided.
    const double headingWidth = std::max(0.0, width - roundWidth - 12);
    p.drawText(QRectF(side_, y, headingWidth, headerHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        headerMetrics.elidedText(headingText(), Qt::ElideRight, headingWidth));
    y += headerHeight + kSpacing;

    // drawText with a plain string never interprets markup.
    p.setFont(noteFont());
    p.setPen(Qt::white);
    // The lines were already wrapped or elided to this same width, so each is drawn as a single
    // line without further fitting.
    for (const QString& line : lines) {
        p.drawText(QRectF(side_, y, width, noteLine), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += noteLine;
    }
}

} // namespace quillet
