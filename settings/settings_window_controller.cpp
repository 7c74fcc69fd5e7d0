#include "settings/settings_window_controller.h"

#include <QVBoxLayout>

#include "app/preferences.h"
#include "platform/log.h"

namespace quillet {

SettingsWindowController::SettingsWindowController(Preferences& preferences)
    : preferences_(preferences)
    , window_(std::make_unique<QWidget>())
{
    pane_ = fromString<SettingsPane>(preferences_.lastSettingsPane()).value_or(SettingsPane::general);
    window_->setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(window_.get());
    paneLabel_ = new QLabel(window_.get());
    layout->addWidget(paneLabel_);
    paneLabel_->setText(Log::qstr(title(pane_)));
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show(std::optional<SettingsPane> pane)
{
    if (pane)
        select(*pane);
    window_->show();
    window_->raise();
    window_->activateWindow();
    markedVisible_ = true;
    qCInfo(Log::app()).noquote() << QStringLiteral("Settings opened");
}

void SettingsWindowController::select(SettingsPane pane)
{
    pane_ = pane;
    paneLabel_->setText(Log::qstr(title(pane)));
    preferences_.setLastSettingsPane(std::string(toString(pane)));
}

} // namespace quillet
