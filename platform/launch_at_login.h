// Whether the program opens at login, behind every such switch: reads the
// system's login item when made and on refresh, and turns it on or off. The
// last failed change's description stays for display until a change works.
// Tells its observers only of real changes.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "platform/login_item.h"

namespace quillet {

class LaunchAtLogin : public QObject {
    Q_OBJECT

public:
    using State = LoginItem::Status;

    // `item` must outlive this object.
    explicit LaunchAtLogin(LoginItem& item, QObject* parent = nullptr);

    State state() const { return state_; }
    std::optional<QString> errorMessage() const { return errorMessage_; }
    // Why an entry that is there cannot start the program; empty otherwise.
    QString problem() const { return problem_; }

    void refresh();
    // Asks the system every time, also when it already is in that state.
    void setOn(bool on);

signals:
    void changed();

private:
    LoginItem& item_;
    State state_ = State::off;
    std::optional<QString> errorMessage_;
    QString problem_;
};

} // namespace quillet
