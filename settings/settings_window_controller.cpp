/*
 * Keeps one top-level widget, restores its frame from the preferences and writes it back after
 * moves. Event filters on the widget and on its native handle do the work after construction:
 * moves and resizes start a timer that ends in saveFrame, while expose and hide events reach the
 * navigation as visibility. restoredFrame parses the text that saveFrame writes, so the two must
 * change together. Without preferences nothing is stored and the standard frame is used.
 */
#include "settings/settings_window_controller.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include "platform/log.h"
#include "preferences/preferences.h"
#include "settings/settings_root_view.h"

namespace quillet {
namespace {

// At least this much of a saved frame must lie on one screen, so its title
// bar can still be reached and dragged.
constexpr QSize kReachable {120, 40};

} // namespace

SettingsWindowController::SettingsWindowController(SettingsContext context)
    : context_(std::move(context))
    , window_(std::make_unique<QWidget>())
{
    const std::string stored = context_.preferences ? context_.preferences->lastSettingsPane() : std::string();
    // Set before the root view is built, so the view starts with the navigation already at this
    // pane.
    navigation_.setPane(resolvePane(stored));

    window_->setMinimumSize(kMinimumSize);
    auto* layout = new QHBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    root_ = new SettingsRootView(context_, navigation_, window_.get());
    layout->addWidget(root_);

    restoreFrame();
    frameSave_.setSingleShot(true);
    frameSave_.setInterval(kFrameSaveDelayMs);
    connect(&frameSave_, &QTimer::timeout, this, &SettingsWindowController::saveFrame);
    window_->installEventFilter(this);
    // Asking for the id makes Qt create the native window now; before that windowHandle() is null
    // and the expose events below would go unwatched.
    window_->winId();
    if (QWindow* handle = window_->windowHandle())
        handle->installEventFilter(this);
}

SettingsWindowController::~SettingsWindowController()
{
    // A move just before quitting is kept too.
    if (frameSave_.isActive())
        saveFrame();
    // The timer is destroyed before the window, so a hide event sent by the dying window must no
    // longer reach the filter, which would touch the timer.
    window_->removeEventFilter(this);
    if (QWindow* handle = window_->windowHandle())
        handle->removeEventFilter(this);
}

SettingsPane SettingsWindowController::pane() const { return root_->visiblePane(); }

// Takes exactly four integers. "100 50 500 300" becomes 680 by 440 at (100, 50); three parts, a
// word or a zero width give none.
std::optional<QRect> SettingsWindowController::restoredFrame(const QString& saved, const std::vector<QRect>& screens)
{
    const QStringList parts = saved.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int v[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        // Sizes beyond any screen are no frame a window manager gave us.
        if (!ok || std::abs(v[i]) > 100000)
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    // Grown to the minimum, keeping the top left corner.
    const QRect frame(v[0], v[1], std::max(v[2], kMinimumSize.width()), std::max(v[3], kMinimumSize.height()));
    // Each screen is tested by itself: a frame showing 100 pixels of width on each of two screens
    // fails, since neither reaches 120.
    for (const QRect& screen : screens) {
        const QRect seen = frame.intersected(screen);
        if (seen.width() >= kReachable.width() && seen.height() >= kReachable.height())
            return frame;
    }
    return std::nullopt;
}

void SettingsWindowController::restoreFrame()
{
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const QString saved = context_.preferences
        ? context_.preferences->defaults().value(QLatin1String(kFrameKey)).toString()
        : QString();
    if (const std::optional<QRect> frame = restoredFrame(saved, screens)) {
        window_->setGeometry(*frame);
        return;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no primary screen the standard frame stays at the origin.
    QRect standard(QPoint(), kStandardSize);
    if (primary)
        standard.moveCenter(primary->availableGeometry().center());
    window_->setGeometry(standard);
}

// Runs from the timer, on hiding and from the destructor. Stopping the timer first keeps a pending
// timeout from saving again, and an unchanged frame is not written.
void SettingsWindowController::saveFrame()
{
    frameSave_.stop();
    if (!context_.preferences)
        return;
    const QRect r = window_->geometry();
    const QString value = QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    QSettings& defaults = context_.preferences->defaults();
    if (defaults.value(QLatin1String(kFrameKey)).toString() == value)
        return;
    defaults.setValue(QLatin1String(kFrameKey), value);
    defaults.sync();
}

void SettingsWindowController::show(std::optional<SettingsPane> pane)
{
    // The pane changes before the window appears, so the old one does not show first.
    if (pane)
        navigation_.setPane(*pane);
    QWindow* handle = window_->windowHandle();
    // A window mapped on another desktop stays there when shown again; one
    // mapped anew appears on the desktop the user is on.
    if (window_->isVisible() && !window_->isMinimized() && handle && !handle->isExposed())
        window_->hide();
    if (window_->isMinimized())
        window_->showNormal();
    window_->show();
    window_->raise();
    window_->activateWindow();
    // Said at once, without waiting for the expose event; later events on the handle correct it
    // through updateVisibility.
    navigation_.setWindowVisible(true);
    qCInfo(Log::app()).noquote() << QStringLiteral("Settings opened");
}

void SettingsWindowController::updateVisibility()
{
    const QWindow* handle = window_->windowHandle();
    // Exposure counts as well as isVisible(), which stays true for a shown window that cannot be
    // seen.
    navigation_.setWindowVisible(window_->isVisible() && handle && handle->isExposed());
}

bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only observes: both branches fall through to the base class, so events still
    // reach the window.
    if (watched == window_.get()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Each move restarts the 500 ms wait, so one steady drag is written once, after it
            // ends. Moves made while hidden, as by restoreFrame, are not saved.
            if (window_->isVisible())
                frameSave_.start();
            break;
        case QEvent::Hide:
            saveFrame();
            navigation_.setWindowVisible(false);
            break;
        default:
            break;
        }
    } else if (watched == window_->windowHandle()) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Show:
            updateVisibility();
            break;
        case QEvent::Hide:
        case QEvent::Close:
            navigation_.setWindowVisible(false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillet
