// One tip of the welcome window: its picture in a 40 px frame, then its
// sentence, wrapped onto as many lines as it needs.
#pragma once

#include "intro/welcome_card.h"

class QLabel;

namespace quillet {

class WelcomeTipCard final : public WelcomeCard {
    Q_OBJECT
public:
    // Takes `picture` as its child.
    WelcomeTipCard(const QString& text, QWidget* picture, QWidget* parent = nullptr);

    QString text() const;
    QWidget* picture() const { return picture_; }

private:
    QWidget* picture_;
    QLabel* text_;
};

} // namespace quillet
