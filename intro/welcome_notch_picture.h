// The welcome window's picture of the top of a screen: a blue-to-violet
// desktop with the island hanging from its top edge, showing a briefcase
// and "25:00" in lilac.
#pragma once

#include <QColor>
#include <QWidget>

namespace quillet {

class WelcomeNotchPicture final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 86;
    static constexpr int kIslandWidth = 196;
    static constexpr int kIslandHeight = 30;

    explicit WelcomeNotchPicture(QWidget* parent = nullptr);

    void setPrimary(const QColor& primary);
    // The island's rectangle in the picture.
    static QRectF island();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor primary_ = Qt::black;
};

} // namespace quillet
