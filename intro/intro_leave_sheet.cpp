/*
 * Builds a confirmation card with two buttons and paints a dimming layer and the card's background
 * behind them. card_ is a plain child that only holds the layout; the sheet paints the rounded
 * shape at the card's geometry. Button clicks are passed on as signals and the sheet doesn't hide
 * itself, so its owner must act on them.
 */
#include "intro/intro_leave_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "intro/intro_capsule_button.h"
#include "notch/text_styles.h"

namespace quillet {

namespace {

constexpr int kCardWidth = 300;

QLabel* sheetText(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

IntroLeaveSheet::IntroLeaveSheet(QWidget* parent)
    : QWidget(parent)
{
    card_ = new QWidget(this);
    // The fixed width gives the wrapped labels a definite line length, from which the card's
    // height follows.
    card_->setFixedWidth(kCardWidth);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(8);
    title_ = sheetText(tr("Close this window?"), TextStyles::font(TextStyles::Style::body, QFont::Bold), card_);
    message_ = sheetText(tr("You'll be taken to Quillet's Settings to set things up yourself."),
        TextStyles::font(TextStyles::Style::callout), card_);
    column->addWidget(title_);
    column->addWidget(message_);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    cancel_ = new IntroCapsuleButton(tr("Cancel"), card_);
    ok_ = new IntroCapsuleButton(tr("OK"), card_);
    ok_->setProminent(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    column->addLayout(buttons);
    connect(cancel_, &IntroCapsuleButton::clicked, this, &IntroLeaveSheet::cancelled);
    connect(ok_, &IntroCapsuleButton::clicked, this, &IntroLeaveSheet::accepted);
    setAccessibleName(title_->text());
}

void IntroLeaveSheet::setColours(const IntroColours& colours)
{
    colours_ = colours;
    for (QLabel* label : {title_, message_}) {
        QPalette palette = label->palette();
        // QLabel draws plain text in the WindowText colour, so the palette is enough to restyle
        // it.
        palette.setColor(QPalette::WindowText, colours.dark ? QColor(Qt::white) : QColor(24, 20, 46));
        label->setPalette(palette);
    }
    cancel_->setColours(colours);
    ok_->setColours(colours);
    update();
}

// card_ is a direct child, so its geometry is already in the sheet's coordinates.
QRectF IntroLeaveSheet::cardRect() const { return card_->geometry(); }

void IntroLeaveSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The card must have its final size before it is centred.
    card_->adjustSize();
    // In a sheet 500 wide the card starts at (500 - 300) / 2 = 100. If the sheet is shorter than
    // the card, the top stays at 0 and the bottom is cut off.
    card_->move((width() - card_->width()) / 2, qMax(0, (height() - card_->height()) / 2));
}

void IntroLeaveSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Alpha 120 of 255 is about 47% black, 80 about 31%.
    p.fillRect(rect(), QColor(0, 0, 0, colours_.dark ? 120 : 80));
    QPainterPath card;
    card.addRoundedRect(cardRect(), 14, 14);
    p.fillPath(card, colours_.dark ? QColor(40, 36, 62) : QColor(250, 249, 255));
    p.strokePath(card, QPen(colours_.contrastInk(0.14), 1));
}

} // namespace quillet
