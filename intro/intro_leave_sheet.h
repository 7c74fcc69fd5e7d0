// The leave confirmation, drawn inside the intro's window over a dimmed page:
// a separate dialog would open under the intro's window.
#pragma once

#include <QWidget>

#include "intro/intro_colours.h"

class QLabel;

namespace quillet {

class IntroCapsuleButton;

class IntroLeaveSheet final : public QWidget {
    Q_OBJECT
public:
    explicit IntroLeaveSheet(QWidget* parent = nullptr);

    void setColours(const IntroColours& colours);
    IntroCapsuleButton* cancelButton() const { return cancel_; }
    IntroCapsuleButton* okButton() const { return ok_; }
    QRectF cardRect() const;

signals:
    void cancelled();
    void accepted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    IntroColours colours_;
    QWidget* card_;
    QLabel* title_;
    QLabel* message_;
    IntroCapsuleButton* cancel_;
    IntroCapsuleButton* ok_;
};

} // namespace quillet
