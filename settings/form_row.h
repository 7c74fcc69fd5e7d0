// A labelled settings row: an optional painted symbol, the title with an
// optional second line, and a trailing control or value. A row made as a
// switch carries its title on the check box, so the switch is named by it.
#pragma once

#include <QString>
#include <QWidget>

#include <string>

class QCheckBox;
class QLabel;

namespace quillet {

class FormRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSymbolWidth = 20;

    FormRow(const QString& title, const QString& detail = {}, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    static FormRow* makeSwitch(const QString& title, const QString& detail = {}, QWidget* parent = nullptr);

    // Painted in the secondary colour before the title; decoration only.
    void setSymbol(std::string symbol);

    QString title() const;
    QString detail() const;
    // The switch of a row made as one; else null.
    QCheckBox* check() const { return check_; }
    QWidget* trailing() const { return trailing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FormRow(QWidget* parent);
    void build(QWidget* titleWidget, const QString& detail, QWidget* trailing);

    std::string symbol_;
    QLabel* title_ = nullptr;
    QCheckBox* check_ = nullptr;
    QLabel* detail_ = nullptr;
    QWidget* trailing_ = nullptr;
};

} // namespace quillet
