// One tile of the intro's effects page: the pick button and "Try it" on a
// rounded card that is brighter, and bordered, while its effect is chosen.
#pragma once

#include <QWidget>

#include "core/screen_effect.h"
#include "intro/intro_colours.h"

class QPushButton;

namespace quillet {

class IntroEffectsPagePick;

class IntroEffectsPageTile final : public QWidget {
    Q_OBJECT
public:
    IntroEffectsPageTile(ScreenEffect effect, QWidget* parent = nullptr);

    ScreenEffect effect() const { return effect_; }
    IntroEffectsPagePick* pick() const { return pick_; }
    QPushButton* tryButton() const { return try_; }

    bool isChosen() const;
    void setChosen(bool chosen);
    void setStill(bool still);
    void setColours(const IntroColours& colours);
    // The card's fill and border as painted now.
    QColor fill() const;
    double borderWidth() const;

signals:
    void picked(quillet::ScreenEffect effect);
    void tried(quillet::ScreenEffect effect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScreenEffect effect_;
    IntroColours colours_;
    IntroEffectsPagePick* pick_;
    QPushButton* try_;
};

} // namespace quillet
