// The About pane: the program's name, version and build, the help links and
// the welcome again, and the three ways back to a clean start, each asked
// first in a dialog whose default is Cancel.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include <QMessageBox>
class QPushButton;

namespace quillet {

struct SettingsContext;

class AboutPane : public QWidget {
    Q_OBJECT

public:
    explicit AboutPane(SettingsContext& context, QWidget* parent = nullptr);

    // "Version 0.1.0 (—)": a missing value is an em dash.
    static QString versionLine(const QString& version, const QString& build);

    QPushButton* resetButton() const { return reset_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* eraseButton() const { return erase_; }
    // The open confirmation, if any.
    QMessageBox* confirmation() const { return confirmation_; }

private:
    void confirm(const QString& title, const QString& message, const QString& button, std::function<void()> then);
    void followStats();

    SettingsContext& context_;
    QPushButton* reset_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* erase_ = nullptr;
    QPointer<QMessageBox> confirmation_;
};

} // namespace quillet
