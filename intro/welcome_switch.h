// The painted on/off switch of the intro's effects page and of the welcome
// window's login card. It draws no label: a text beside it, or only its
// accessible name, says what it turns on.
#pragma once

#include <QAbstractButton>

namespace quillet {

class WelcomeSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit WelcomeSwitch(const QString& accessibleName, QWidget* parent = nullptr);

    // The track's colour when on.
    void setTint(const QColor& tint);
    QSize sizeHint() const override { return {38, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_ {136, 67, 219};
};

} // namespace quillet
