// One option on an effect picker's page: its picture over its title, both
// one button that picks the option. Selected, the picture wears a 4-point
// accent outline and a check mark; otherwise a faint line. Options that can
// be played on the spot get a small "Try It" button beside the title, which
// only plays.
#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QToolButton;

namespace quillet {

class EffectTile : public QAbstractButton {
    Q_OBJECT

public:
    // The try button's help text and what it runs.
    struct TileTry {
        QString help;
        std::function<void()> action;
    };
    using Picture = std::function<void(QPainter&, const QRectF&)>;

    static constexpr int kRadius = 10;
    static constexpr int kTitleGap = 6;
    static constexpr double kSelectedLine = 4;
    static constexpr double kMinTitleScale = 0.8;

    // `id` is the option's id.
    EffectTile(const QString& id, const QString& title, const QString& hint, std::optional<TileTry> tryIt,
        QWidget* parent = nullptr);

    QString id() const { return objectName(); }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    QToolButton* tryButton() const { return try_; }

    void setPicture(Picture picture);
    // The picture's width-to-height ratio, used while no height is given.
    void setAspect(double aspect);
    void setPictureHeight(std::optional<double> height);
    QRectF pictureRect() const;
    QRectF titleRect() const;

    // The largest size down to `minScale` of `font`'s at which `text` fits
    // `width`; the text is cut if even that is too wide.
    static QFont fittedFont(const QFont& font, const QString& text, double width, double minScale = kMinTitleScale);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A click never unchecks: the page decides what is selected.
    void nextCheckState() override {}

private:
    double pictureHeight(double width) const;
    int titleHeight() const;
    QFont titleFont() const;

    QToolButton* try_ = nullptr;
    Picture picture_;
    double aspect_ = 1.6;
    std::optional<double> height_;
};

} // namespace quillet
