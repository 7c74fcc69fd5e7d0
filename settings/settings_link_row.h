// A settings row that opens a web address when clicked.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;

namespace quillet {

class SettingsLinkRow : public QWidget {
    Q_OBJECT

public:
    using Open = std::function<void(const QUrl&)>;

    // `open` defaults to the desktop's way of opening an address.
    SettingsLinkRow(const QString& title, QUrl destination, Open open = {}, QWidget* parent = nullptr);

    QString title() const;
    const QUrl& destination() const { return destination_; }
    QPushButton* button() const { return button_; }

private:
    QUrl destination_;
    Open open_;
    QPushButton* button_ = nullptr;
};

} // namespace quillet
