// The program's item in the system tray: the "MenuBarIcon" picture, the
// timer's state in its tooltip, refreshed a hundred times a phase while one
// runs and never in between, a dot while an update waits, and shown or hidden
// by the "show in menu bar" setting. Clicking it pops up the app menu beside
// the icon.
//
// Linux trays (StatusNotifierItem, XEmbed) have no accessibility value and
// never tell a program that the user removed its item: the accessible text
// is computed and kept, the tooltip carries what it says, and only the
// setting moves the item. itemVisibilityChanged() is the other direction for
// a host that does report removal.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/duration.h"

class QSystemTrayIcon;
class QTimer;

namespace quillet {

class AppModel;
class FocusEngine;

class StatusItemController final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kAutosaveName = "QuilletStatusItem";
    static constexpr Duration kShortestRefresh = Duration::milliseconds(250);

    // The icon's rectangle on the screen (empty when the tray does not tell
    // it) and the pointer's position.
    using ShowMenu = std::function<void(const QRect& iconGeometry, const QPoint& pointer)>;
    // Runs `action` on the main thread once `delay` has passed on the
    // continuous clock.
    using Schedule = std::function<void(Duration delay, std::function<void()> action)>;

    struct Options {
        ShowMenu showMenu;
        // Optional. One single-shot timer of the controller's when empty, so a
        // refresh that a newer one overtook never wakes the program.
        Schedule schedule;
        // Optional. Whether an update waits; by default the model's update
        // service, when it has one. updatesChanged() must follow each change.
        std::function<bool()> updateAvailable;
        // Optional. Whether a system tray shows the item; by default Qt's answer.
        std::function<bool()> trayAvailable;
    };

    StatusItemController(AppModel& model, Options options, QObject* parent = nullptr);
    ~StatusItemController() override;

    QSystemTrayIcon& item() { return *item_; }
    QString toolTip() const;
    QString accessibilityValue() const { return accessibilityValue_; }
    // "Update available" while an update waits.
    const std::optional<QString>& waitingNote() const { return waitingNote_; }
    bool showsUpdateDot() const { return dotShown_; }
    // Whether the update watcher runs (only with an update service).
    bool watchesUpdates() const { return bool(updateAvailable_); }
    // The delay of the pending periodic refresh; none while the timer does
    // not run.
    const std::optional<Duration>& refreshDelay() const { return refreshDelay_; }

    void refresh();
    // The update service's state changed.
    void updatesChanged();
    // The item was shown or removed by the user.
    void itemVisibilityChanged(bool visible);

    // One hundredth of the running phase in real time, never under 0.25 s;
    // none for a timer that does not run.
    static std::optional<Duration> periodicDelay(const FocusEngine& engine,
        const std::function<std::optional<Duration>(Duration)>& realDelay);

private:
    void settingChanged();
    void setIcon();

    AppModel& model_;
    Options options_;
    std::unique_ptr<QSystemTrayIcon> item_;
    std::function<bool()> updateAvailable_;
    std::optional<QString> waitingNote_;
    QString accessibilityValue_;
    bool dotShown_ = false;
    std::optional<Duration> refreshDelay_;
    // The pending refresh runs only while this token is the current one.
    std::shared_ptr<int> refreshToken_;
    QTimer* refreshTimer_ = nullptr;
    std::function<void()> refreshAction_;
    bool noTrayLogged_ = false;
};

} // namespace quillet
