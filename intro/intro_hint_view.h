// The capsule that points the user at the notch while the intro is up.
#pragma once

#include <QWidget>

#include "intro/intro_colours.h"

namespace quillet {

class IntroHintView final : public QWidget {
    Q_OBJECT
public:
    explicit IntroHintView(QWidget* parent = nullptr);

    void setColours(const IntroColours& colours);
    QString text() const;
    QSize sizeHint() const override;
    // The capsule inside the 12-point outer padding.
    QRectF capsuleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IntroColours colours_;
};

} // namespace quillet
