/*
 * Draws a title with an arrow after it and opens the destination when clicked, through the
 * function it was given or else the desktop. QAbstractButton supplies the pressing, the keyboard
 * handling and the clicked signal; this code adds the size, the painting and a link role for
 * screen readers. sizeHint() and paintEvent() rely on the same gap and arrow size, so they have to
 * change together.
 */
#include "settings/settings_link_row.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "notch/text_styles.h"
#include "settings/card_section.h"
#include "settings/pane_symbols.h"

namespace quillet {
namespace {

constexpr int kArrowSide = 12;
constexpr int kMarginV = 7;

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Link) { addControllingSignal("clicked()"); }
    QString text(QAccessible::Text t) const override
    {
        // The cast holds because linkFactory() makes this object only for a SettingsLinkRow.
        if (t == QAccessible::Name)
            return static_cast<SettingsLinkRow*>(widget())->title();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* linkFactory(const QString& className, QObject* object)
{
    // Qt passes the meta-object's class name, namespace included, so renaming the class without
    // changing this string would lose the link role. Returning null leaves the object to other
    // factories.
    if (className == QLatin1String("quillet::SettingsLinkRow") && object && object->isWidgetType())
        return new LinkAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

SettingsLinkRow::SettingsLinkRow(const QString& title, QUrl destination, Open open, QWidget* parent)
    : QAbstractButton(parent), destination_(std::move(destination)), open_(std::move(open))
{
    // A static initializer runs once, so the factory is installed with the first row and not again
    // for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    (void)installed;
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setToolTip(destination_.toDisplayString());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (open_)
            open_(destination_);
        else
            QDesktopServices::openUrl(destination_);
    });
}

QSize SettingsLinkRow::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Title, a gap of 12 and the arrow of 12 side by side; the taller of text and arrow plus 7
    // above and below. A font 17 high gives a row of 31.
    return {metrics.horizontalAdvance(text()) + 12 + kArrowSide, std::max(metrics.height(), kArrowSide) + 2 * kMarginV};
}

void SettingsLinkRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    const QRect arrow(area.right() - kArrowSide, area.center().y() - kArrowSide / 2, kArrowSide, kArrowSide);
    QColor textColor = palette().color(QPalette::WindowText);
    if (isDown())
        textColor.setAlphaF(0.6);
    painter.setPen(textColor);
    // Keeps the title clear of the arrow: a row 200 wide leaves 176 for the words, and a longer
    // title ends in an ellipsis.
    const QRect words = area.adjusted(0, 0, -(kArrowSide + 12), 0);
    painter.drawText(words, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(text(), Qt::ElideRight, words.width()));
    PaneSymbols::paint(painter, "arrow.up.forward", arrow, CardSection::tertiaryColor(palette()));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace quillet
