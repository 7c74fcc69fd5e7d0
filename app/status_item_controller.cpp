#include "app/status_item_controller.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cmath>

#include "app/app_model.h"
#include "app/break_modes.h"
#include "core/focus_engine.h"
#include "notch/menu_bar_icon.h"
#include "platform/log.h"
#include "timer/timer_controller.h"
#include "timer/timer_display.h"
#include "updates/updater.h"

namespace quillet {

namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

QString updateNoteText() { return QCoreApplication::translate("Direct", "Update available"); }

} // namespace

StatusItemController::StatusItemController(AppModel& model, Options options, QObject* parent)
    : QObject(parent)
    , model_(model)
    , options_(std::move(options))
    , item_(std::make_unique<QSystemTrayIcon>())
{
    if (!options_.schedule) {
        refreshTimer_ = new QTimer(this);
        refreshTimer_->setSingleShot(true);
        // A coarse timer may be 5 % late, 0.75 s of a 15-s wait; the
        // tooltip should be at most a quarter second behind.
        refreshTimer_->setTimerType(Qt::PreciseTimer);
        connect(refreshTimer_, &QTimer::timeout, this, [this] {
            if (auto action = std::move(refreshAction_))
                action();
        });
        options_.schedule = [this](Duration delay, std::function<void()> action) {
            const auto ms = std::max<qint64>(0, qint64(std::ceil(delay.toSeconds() * 1000)));
            refreshAction_ = std::move(action);
            refreshTimer_->start(std::chrono::milliseconds(ms));
        };
    }
    updateAvailable_ = options_.updateAvailable;
    if (!updateAvailable_) {
        if (auto* updater = dynamic_cast<Updater*>(model_.updates())) {
            updateAvailable_ = [updater] { return updater->state().kind == Updater::State::Kind::available; };
            connect(updater, &Updater::changed, this, &StatusItemController::updatesChanged);
        }
    }

    item_->setObjectName(QString::fromLatin1(kAutosaveName));
    setIcon();
    connect(item_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A click soon after the one that closed the menu comes as a double
        // click; it is a click all the same.
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context
            && reason != QSystemTrayIcon::DoubleClick)
            return;
        if (options_.showMenu)
            options_.showMenu(item_->geometry(), QCursor::pos());
    });

    connect(&model_.preferences(), &Preferences::changed, this, &StatusItemController::settingChanged);
    connect(&model_.timer(), &TimerController::changed, this, &StatusItemController::refresh);
    settingChanged();
    if (updateAvailable_)
        updatesChanged();
    else
        refresh();
}

StatusItemController::~StatusItemController() = default;

void StatusItemController::setIcon()
{
    item_->setIcon(MenuBarIcon::icon(dotShown_, QGuiApplication::palette().color(QPalette::Highlight)));
}

void StatusItemController::settingChanged()
{
    const bool wanted = model_.preferences().showInMenuBar();
    if (wanted && !noTrayLogged_ && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // The island still carries the timer.
        noTrayLogged_ = true;
        qCInfo(Log::app()).noquote() << QStringLiteral("Menu bar icon unavailable: no system tray");
    }
    if (item_->isVisible() != wanted) {
        item_->setVisible(wanted);
        refresh();
    }
}

void StatusItemController::itemVisibilityChanged(bool visible)
{
    if (visible == model_.preferences().showInMenuBar())
        return;
    qCInfo(Log::app()).noquote()
        << QStringLiteral("Menu bar icon %1").arg(visible ? QStringLiteral("shown") : QStringLiteral("removed"));
    model_.preferences().setShowInMenuBar(visible);
}

void StatusItemController::updatesChanged()
{
    if (!updateAvailable_)
        return;
    waitingNote_ = updateAvailable_() ? std::optional<QString>(updateNoteText()) : std::nullopt;
    if (dotShown_ != waitingNote_.has_value()) {
        dotShown_ = waitingNote_.has_value();
        setIcon();
    }
    refresh();
}

QString StatusItemController::toolTip() const { return item_->toolTip(); }

std::optional<Duration> StatusItemController::periodicDelay(const FocusEngine& engine,
    const std::function<std::optional<Duration>(Duration)>& realDelay)
{
    if (!engine.isRunning() || engine.phaseLength() <= Duration::zero())
        return std::nullopt;
    const auto delay = realDelay(Duration::fromAttoseconds(engine.phaseLength().attoseconds() / 100));
    if (!delay)
        return std::nullopt;
    return std::max(*delay, kShortestRefresh);
}

void StatusItemController::refresh()
{
    refreshToken_.reset();
    refreshDelay_.reset();
    if (refreshTimer_)
        refreshTimer_->stop();

    const TimerController& timer = model_.timer();
    const FocusEngine engine = timer.engine();
    const DayProgress day = model_.dayProgress();
    std::optional<ReminderWords> words;
    if (!model_.isPomodoro())
        words = model_.modes().reminderWords();
    const TimerDisplay display(engine, day.done, day.target, words ? &*words : nullptr);

    QString tip = display.label;
    if (!display.isDone && display.phase != FocusPhase::idle)
        tip += kSeparator + display.time;
    QString spoken = display.label;
    switch (display.look) {
    case TimerDisplay::Look::running:
        spoken += QStringLiteral(", ") + display.spokenTime;
        break;
    case TimerDisplay::Look::focusDone:
        break;
    case TimerDisplay::Look::ready:
        spoken += QStringLiteral(", ") + display.dayText();
        break;
    }
    if (waitingNote_) {
        tip += kSeparator + *waitingNote_;
        spoken += QStringLiteral(". ") + *waitingNote_;
    }
    // The same text again would still reach the tray (a repaint, a D-Bus signal).
    if (item_->toolTip() != tip)
        item_->setToolTip(tip);
    accessibilityValue_ = spoken;

    // Nobody can hover a tooltip that no tray shows: no periodic wake then.
    // Shown again, the item refreshes (settingChanged).
    const bool seen = item_->isVisible()
        && (options_.trayAvailable ? options_.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable());
    if (!seen)
        return;
    refreshDelay_ = periodicDelay(engine, [&timer](Duration d) { return timer.realDelay(d); });
    if (!refreshDelay_)
        return;
    auto token = std::make_shared<int>(0);
    refreshToken_ = token;
    std::weak_ptr<int> weak = token;
    QPointer<StatusItemController> self(this);
    options_.schedule(*refreshDelay_, [self, weak] {
        if (self && !weak.expired())
            self->refresh();
    });
}

} // namespace quillet
