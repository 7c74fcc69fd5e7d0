// The pick button of one tile of the intro's effects page: the effect's
// picture and its title, the whole row clickable. Its accessible state says
// selected while its effect is the chosen one.
#pragma once

#include <QAbstractButton>
#include <QImage>

#include "core/screen_effect.h"
#include "intro/intro_colours.h"

namespace quillet {

class IntroEffectsPagePick final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 76;
    static constexpr int kPictureHeight = 48;

    IntroEffectsPagePick(ScreenEffect effect, const QString& title, QWidget* parent = nullptr);

    ScreenEffect effect() const { return effect_; }
    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);
    // Under Reduce Motion the picture is the effect's still preview instead
    // of the tile's own picture.
    void setStill(bool still);
    bool showsStill() const { return still_; }
    void setColours(const IntroColours& colours);

    // The tile's own picture, "IntroTile-" and the case name: the effect's
    // preview at its poster moment, drawn once per device pixel ratio.
    static QImage tilePicture(ScreenEffect effect, qreal devicePixelRatio);
    static int tilePicturesDrawn();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScreenEffect effect_;
    bool chosen_ = false;
    bool still_ = false;
    IntroColours colours_;
};

} // namespace quillet
