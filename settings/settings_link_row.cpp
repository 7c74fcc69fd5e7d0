#include "settings/settings_link_row.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>

namespace quillet {

SettingsLinkRow::SettingsLinkRow(const QString& title, QUrl destination, Open open, QWidget* parent)
    : QWidget(parent), destination_(std::move(destination)), open_(std::move(open))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(title, this);
    button_->setFlat(true);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setToolTip(destination_.toDisplayString());
    row->addWidget(button_);
    row->addStretch(1);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (open_)
            open_(destination_);
        else
            QDesktopServices::openUrl(destination_);
    });
}

QString SettingsLinkRow::title() const { return button_->text(); }

} // namespace quillet
