// One panel look in the Notch pane: the island drawn in that look over a
// bright gradient, with the look's title under it. Checked when chosen.
#pragma once

#include <QAbstractButton>

#include "core/screen_effect.h"

namespace quillet {

class LookTile : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr QSize kPicture {128, 78};
    static constexpr QSize kIsland {104, 50};

    explicit LookTile(PanelLook look, QWidget* parent = nullptr);

    PanelLook look() const { return look_; }
    void setSelected(bool selected);
    // The area the gradient and the island fill.
    QRect pictureRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    PanelLook look_;
};

} // namespace quillet
