// One option on an effect picker's page: a rounded, selectable tile named by
// its title, with a try button for options that can be played on the spot.
// The option's picture joins it later; until then the tile is its title.
#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>

class QToolButton;

namespace quillet {

class EffectTile : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kRadius = 10;

    // `id` is the option's id; with `tryIt` the tile gets a try button.
    EffectTile(const QString& id, const QString& title, const QString& hint, std::function<void()> tryIt,
        QWidget* parent = nullptr);

    QString id() const { return objectName(); }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    QToolButton* tryButton() const { return try_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A click never unchecks: the page decides what is selected.
    void nextCheckState() override {}

private:
    QToolButton* try_ = nullptr;
};

} // namespace quillet
