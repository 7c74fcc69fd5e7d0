// One screen-reader element with a fixed label and a value, standing for a
// part of the island that is drawn, not built of widgets (its children, if
// any, are ignored).
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace quillet {

class IslandAccessibleElement : public QWidget {
    Q_OBJECT

public:
    explicit IslandAccessibleElement(QWidget* parent);

    // Tells the screen reader when the value changed.
    void setTexts(const QString& name, const QString& value);
    // Where the value is read when the screen reader asks, so it is current
    // even while nothing redraws; without it, the value last set.
    void setValueSource(std::function<QString()> source) { valueSource_ = std::move(source); }

    const QString& name() const { return name_; }
    QString value() const;

private:
    QString name_;
    QString value_;
    std::function<QString()> valueSource_;
};

} // namespace quillet
