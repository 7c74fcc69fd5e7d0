// A settings row that opens a web address: the title on the leading side, an
// outward arrow on the trailing side, and the whole row clickable. Read out
// as a link named by its title; the arrow is only drawn.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QUrl>

#include <functional>

namespace quillet {

class SettingsLinkRow : public QAbstractButton {
    Q_OBJECT

public:
    using Open = std::function<void(const QUrl&)>;

    // `open` defaults to the desktop's way of opening an address.
    SettingsLinkRow(const QString& title, QUrl destination, Open open = {}, QWidget* parent = nullptr);

    QString title() const { return text(); }
    const QUrl& destination() const { return destination_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl destination_;
    Open open_;
};

} // namespace quillet
