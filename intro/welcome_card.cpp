/*
 * Gives derived cards a painted frame and text labels whose greyed colour follows the primary one.
 * setPrimary() stores the colour first, then retints the remembered secondary labels, lets the
 * subclass recolour its own parts through primaryChanged(), and asks for a repaint.
 */
#include "intro/welcome_card.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "notch/text_styles.h"

namespace quillet {

WelcomeCard::WelcomeCard(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void WelcomeCard::setPrimary(const QColor& primary)
{
    primary_ = primary;
    // A QPointer turns null when its label is deleted, so a card may delete its lines without
    // telling this list.
    for (const QPointer<QLabel>& label : secondaryLabels_) {
        if (label)
            tintSecondary(label);
    }
    primaryChanged();
    update();
}

void WelcomeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    QColor fill = primary_;
    fill.setAlphaF(0.06f);
    p.fillPath(card, fill);
}

QLabel* WelcomeCard::makeText(const QString& text, bool secondaryColour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(TextStyles::font(secondaryColour ? TextStyles::Style::callout : TextStyles::Style::body));
    if (secondaryColour) {
        tintSecondary(label);
        // Drops the entries of deleted labels before adding one, so a card that keeps rebuilding
        // its lines does not grow the list.
        secondaryLabels_.removeAll(nullptr);
        secondaryLabels_.push_back(label);
    }
    return label;
}

void WelcomeCard::tintSecondary(QLabel* label) const
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondary(primary_));
    label->setPalette(palette);
}

QColor WelcomeCard::secondary(const QColor& primary)
{
    QColor c = primary;
    c.setAlphaF(0.6f);
    return c;
}

} // namespace quillet
