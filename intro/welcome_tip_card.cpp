/*
 * Lays out one tip as a row, with the picture centred in a fixed-width frame and the sentence
 * taking the space left.
 */
#include "intro/welcome_tip_card.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quillet {

WelcomeTipCard::WelcomeTipCard(const QString& text, QWidget* picture, QWidget* parent)
    : WelcomeCard(parent), picture_(picture)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(16);
    // The fixed frame lets pictures of unequal width leave the sentences starting at the same x.
    auto* frame = new QWidget(this);
    frame->setFixedWidth(kPictureWidth);
    auto* centre = new QHBoxLayout(frame);
    centre->setContentsMargins(0, 0, 0, 0);
    picture_->setParent(frame);
    centre->addWidget(picture_, 0, Qt::AlignCenter);
    row->addWidget(frame);
    text_ = makeText(text, false, this);
    row->addWidget(text_, 1);
    setAccessibleName(text);
}

QString WelcomeTipCard::text() const { return text_->text(); }

} // namespace quillet
