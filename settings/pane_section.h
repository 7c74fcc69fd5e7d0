// A titled group of rows in the effect and notch panes: a small header, the
// rows in a rounded box, and a wrapped footer under it.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quillet {

class PaneSection : public QWidget {
    Q_OBJECT

public:
    explicit PaneSection(const QString& header, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void setFooter(const QString& text);
    QLabel* header() const { return header_; }
    QLabel* footer() const { return footer_; }

    // A wrapped secondary line, as footers and row details use.
    static QLabel* note(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* header_ = nullptr;
    QWidget* box_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QLabel* footer_ = nullptr;
};

} // namespace quillet
