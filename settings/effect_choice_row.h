// A row that names a picker's current choice and opens the picker when
// clicked (or Space/Return when focused): title, optional detail, the
// chosen title and a chevron. The choice's thumbnail joins it later.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace quillet {

class EffectChoiceRow : public QWidget {
    Q_OBJECT

public:
    explicit EffectChoiceRow(const QString& title, QWidget* parent = nullptr);

    void setDetail(const QString& detail);
    void setValue(const QString& value);
    QString detail() const;
    QString value() const;
    QLabel* detailLabel() const { return detail_; }
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* detail_ = nullptr;
    QLabel* value_ = nullptr;
};

} // namespace quillet
