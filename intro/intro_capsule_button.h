// The intro's own painted capsule button ("Continue", "OK", "Cancel").
#pragma once

#include <QAbstractButton>

#include "intro/intro_colours.h"

namespace quillet {

class IntroCapsuleButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit IntroCapsuleButton(const QString& text, QWidget* parent = nullptr);

    void setColours(const IntroColours& colours);
    // Painted opacity; a faded button keeps its place.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }
    void setProminent(bool prominent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IntroColours colours_;
    double opacity_ = 1;
    bool prominent_ = false;
};

} // namespace quillet
