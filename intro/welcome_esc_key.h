// The welcome window's small Esc key cap: "esc" on a key with a lower edge,
// filled with the window's own colour.
#pragma once

#include <QColor>
#include <QWidget>

namespace quillet {

class WelcomeEscKey final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeEscKey(QWidget* parent = nullptr);

    void setColours(const QColor& primary, const QColor& ground);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor primary_ = Qt::black;
    QColor ground_ = Qt::white;
};

} // namespace quillet
