#include "settings/settings_window_controller.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "preferences/preferences.h"
#include "platform/log.h"

namespace quillet {

SettingsWindowController::SettingsWindowController(Preferences& preferences)
    : preferences_(preferences)
    , window_(std::make_unique<QWidget>())
{
    pane_ = fromString<SettingsPane>(preferences_.lastSettingsPane()).value_or(SettingsPane::general);
    window_->setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QHBoxLayout(window_.get());
    paneList_ = new QListWidget(window_.get());
    for (SettingsPane p : allCases<SettingsPane>())
        paneList_->addItem(Log::qstr(title(p)));
    paneList_->setFixedWidth(180);
    layout->addWidget(paneList_);
    auto* area = new QWidget(window_.get());
    paneArea_ = new QVBoxLayout(area);
    paneLabel_ = new QLabel(area);
    paneLabel_->setTextFormat(Qt::PlainText);
    paneArea_->addWidget(paneLabel_);
    paneArea_->addStretch(1);
    layout->addWidget(area, 1);
    paneLabel_->setText(Log::qstr(title(pane_)));
    showSelectedRow();
    QObject::connect(paneList_, &QListWidget::currentRowChanged, window_.get(), [this](int row) {
        const auto panes = allCases<SettingsPane>();
        if (row >= 0 && std::size_t(row) < panes.size() && panes[std::size_t(row)] != pane_)
            select(panes[std::size_t(row)]);
    });
}

void SettingsWindowController::setPaneContent(SettingsPane pane, QWidget* content)
{
    if (auto old = contents_[pane])
        delete old.data();
    content->setParent(paneLabel_->parentWidget());
    paneArea_->insertWidget(1, content);
    contents_[pane] = content;
    content->setVisible(pane == pane_);
    if (pane == pane_)
        growToFit();
}

void SettingsWindowController::growToFit()
{
    QLayout* layout = window_->layout();
    layout->activate();
    const QSize now = window_->size();
    QSize wanted = now.expandedTo(layout->totalSizeHint());
    // Wrapped texts need more height at the width they get.
    if (layout->hasHeightForWidth())
        wanted.setHeight(std::max(wanted.height(), layout->totalHeightForWidth(wanted.width())));
    // Grown no further than the screen, and never shrunk.
    if (const QScreen* screen = window_->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size()).expandedTo(now);
    if (wanted != now)
        window_->resize(wanted);
}

void SettingsWindowController::showSelectedRow()
{
    const auto panes = allCases<SettingsPane>();
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (panes[i] == pane_ && paneList_->currentRow() != int(i)) {
            const QSignalBlocker quiet(paneList_);
            paneList_->setCurrentRow(int(i));
        }
}

QWidget* SettingsWindowController::paneContent(SettingsPane pane) const
{
    auto it = contents_.find(pane);
    return it == contents_.end() ? nullptr : it->second.data();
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
    for (const auto& [p, content] : contents_)
        if (content)
            content->setVisible(p == pane);
    growToFit();
    showSelectedRow();
    preferences_.setLastSettingsPane(std::string(toString(pane)));
}

} // namespace quillet
