// One section of a settings form: an optional header, a rounded group of
// rows with hairlines between them, and an optional wrapped footer.
#pragma once

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace quillet {

class FormSection : public QWidget {
    Q_OBJECT

public:
    explicit FormSection(const QString& header = {}, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void setFooter(const QString& text);
    QString headerText() const;
    QString footerText() const;
    QLabel* footer() const { return footer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A hairline shows only between two rows that show.
    void refreshLines();

    std::vector<std::pair<QFrame*, QWidget*>> lines_;
    QLabel* header_ = nullptr;
    QFrame* group_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QLabel* footer_ = nullptr;
};

} // namespace quillet
