// The first settings pane: whether the program opens at login and whether
// it shows in the menu bar (the tray). The login state is read again each
// time the pane shows and each time the program becomes active, so a change
// made by the desktop meanwhile shows at once.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quillet {

class FormRow;
class LaunchAtLogin;
struct SettingsContext;
class UpdateSettingsSection;

class GeneralPane : public QWidget {
    Q_OBJECT

public:
    explicit GeneralPane(SettingsContext& context, QWidget* parent = nullptr);
    ~GeneralPane() override;

    // Null without a login item.
    LaunchAtLogin* login() const { return login_; }
    QCheckBox* openAtLogin() const;
    QWidget* approvalRow() const { return approval_; }
    QLabel* errorText() const { return error_; }
    // Why an entry that is there cannot start the program.
    QLabel* problemText() const { return problem_; }
    QCheckBox* showInMenuBar() const;
    // Null without an updater.
    UpdateSettingsSection* updates() const { return updates_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshLogin();

    SettingsContext& context_;
    LaunchAtLogin* login_ = nullptr;
    FormRow* loginRow_ = nullptr;
    QWidget* approval_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* problem_ = nullptr;
    FormRow* menuBar_ = nullptr;
    UpdateSettingsSection* updates_ = nullptr;
};

} // namespace quillet
