// A small symbol of the welcome window in one colour, centred in its box:
// the island's symbols, and the few only the welcome window shows
// ("cursorarrow.rays", "rectangle.dashed.badge.record",
// "checkmark.circle.fill").
#pragma once

#include <QColor>
#include <QWidget>

#include <string>
#include <string_view>

class QPainter;

namespace quillet {

class WelcomeSymbol final : public QWidget {
    Q_OBJECT
public:
    WelcomeSymbol(std::string_view name, const QColor& colour, QSize size, QWidget* parent = nullptr);

    const std::string& name() const { return name_; }
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }
    QSize sizeHint() const override { return size_; }

    // An unknown name draws nothing.
    static void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    QColor colour_;
    QSize size_;
};

} // namespace quillet
