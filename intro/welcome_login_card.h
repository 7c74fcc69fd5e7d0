// The welcome window's open-at-login card: a switch over the desktop's
// login item, the approval note while the desktop waits for one, and the
// last failed change in red. It reads the item again whenever it is shown
// and whenever the program becomes active.
#pragma once

#include <functional>

#include "intro/welcome_card.h"

class QLabel;
class QPushButton;

namespace quillet {

class LaunchAtLogin;
class LoginItem;
class WelcomeSwitch;
class WelcomeSymbol;

class WelcomeLoginCard final : public WelcomeCard {
    Q_OBJECT
public:
    // `item` must outlive the card; `openLoginItems` may be empty.
    WelcomeLoginCard(LoginItem& item, std::function<bool()> openLoginItems, QWidget* parent = nullptr);

    WelcomeSwitch* loginSwitch() const { return switch_; }
    LaunchAtLogin& login() const { return *login_; }
    // Empty while not shown.
    QString approvalNote() const;
    QPushButton* openLoginItemsButton() const { return openItems_; }
    QString errorLine() const;
    QWidget* approvalBox() const { return approval_; }
    QLabel* errorLabel() const { return error_; }

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void primaryChanged() override;

private:
    void follow();

    LaunchAtLogin* login_;
    std::function<bool()> openLoginItems_;
    WelcomeSymbol* symbol_;
    QLabel* title_;
    WelcomeSwitch* switch_;
    QWidget* approval_;
    QLabel* approvalText_;
    QPushButton* openItems_;
    QLabel* error_;
};

} // namespace quillet
