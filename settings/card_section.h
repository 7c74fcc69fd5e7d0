// One section of a settings form: a small header, a rounded box of rows
// with hairlines between them, and a wrapped footer.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quillet {

class CardSection : public QWidget {
    Q_OBJECT

public:
    explicit CardSection(const QString& header = {}, QWidget* parent = nullptr);

    // The section takes the row.
    void addRow(QWidget* row);
    void setFooter(const QString& text);
    QLabel* header() const { return header_; }
    QLabel* footer() const { return footer_; }
    QWidget* box() const { return box_; }

    // A row of a title, an optional second line under it and an optional
    // trailing control.
    static QWidget* row(const QString& title, const QString& detail, QWidget* trailing, QWidget* parent = nullptr);
    // A label in the secondary text colour, wrapped unless `oneLine`.
    static QLabel* secondary(const QString& text, QWidget* parent, bool oneLine = false);
    static QColor secondaryColor(const QPalette& palette);
    static QColor tertiaryColor(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* header_ = nullptr;
    QWidget* box_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QLabel* footer_ = nullptr;
};

} // namespace quillet
