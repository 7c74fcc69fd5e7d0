/*
 * Describes the application menu and answers part of it from the keyboard. makeMenu stores the
 * description and puts an event filter on the application object, so no shortcut works before it
 * has run. The filter then checks the active window, looks the key up in the stored menu and hands
 * the found action to perform, which either sends a command to the model or acts on that window.
 */
#include "app/main_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/app_model.h"

namespace quillet {

namespace {

MainMenuController::Item item(const char* title, QKeyCombination key, MainMenuController::Action action)
{
    return {QString::fromUtf8(title), QKeySequence(key), action};
}

// A default Item has an empty title, which is what isSeparator tests. Its action still reads
// openSettings, so test for a separator before trusting the action.
MainMenuController::Item separator() { return {}; }

// Only ordinary windows are closed or minimised: the islands, the effect
// windows and the cover are tools and stay.
bool isOrdinaryWindow(const QWidget* window)
{
    if (!window)
        return false;
    // Compared as a whole value, not as a bit: Qt::Tool and Qt::Popup contain the Qt::Window bit,
    // so a mask test would let them through.
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

MainMenuController::MainMenuController(AppModel& model, QObject* parent)
    : QObject(parent)
    , model_(model)
{
}

MainMenuController::~MainMenuController()
{
    // qApp is null once the application object is gone, and then there is nothing to remove the
    // filter from.
    if (installed_ && qApp)
        qApp->removeEventFilter(this);
}

MainMenuController::Menu MainMenuController::makeMenu()
{
    using A = Action;
    const auto ctrl = Qt::ControlModifier;
    Menu menu;
    menu.submenus.push_back({QStringLiteral("Quillet"),
        {item("Settings", ctrl | Qt::Key_Comma, A::openSettings), separator(),
            item("Quit Quillet", ctrl | Qt::Key_Q, A::quit)}});
    menu.submenus.push_back({QStringLiteral("Edit"),
        {item("Undo", ctrl | Qt::Key_Z, A::undo), item("Redo", ctrl | Qt::ShiftModifier | Qt::Key_Z, A::redo),
            separator(), item("Cut", ctrl | Qt::Key_X, A::cut), item("Copy", ctrl | Qt::Key_C, A::copy),
            item("Paste", ctrl | Qt::Key_V, A::paste), item("Select All", ctrl | Qt::Key_A, A::selectAll)}});
    menu.submenus.push_back({QStringLiteral("Window"),
        {item("Minimize", ctrl | Qt::Key_M, A::minimize), item("Close", ctrl | Qt::Key_W, A::close)}});
    menu.windowsMenu = QStringLiteral("Window");
    // itemFor returns pointers into this copy, so a later makeMenu call invalidates those handed
    // out before.
    menu_ = menu;
    if (!installed_ && qApp) {
        qApp->installEventFilter(this);
        installed_ = true;
    }
    return menu;
}

void MainMenuController::openSettings() { model_.perform(AppCommand::plain(AppCommand::Kind::openSettings)); }

void MainMenuController::quit() { model_.perform(AppCommand::plain(AppCommand::Kind::quit)); }

const MainMenuController::Item* MainMenuController::itemFor(QKeyCombination key) const
{
    const QKeySequence pressed(key);
    for (const Submenu& submenu : menu_.submenus)
        for (const Item& entry : submenu.items) {
            if (entry.isSeparator() || entry.shortcut != pressed)
                continue;
            // Ctrl+C matches Copy here but yields null, so the filter passes the key on and the
            // text field does the copying.
            switch (entry.action) {
            case Action::openSettings:
            case Action::quit:
            case Action::minimize:
            case Action::close:
                return &entry;
            default:
                return nullptr;
            }
        }
    return nullptr;
}

void MainMenuController::perform(Action action, QWidget* activeWindow)
{
    switch (action) {
    case Action::openSettings:
        openSettings();
        break;
    case Action::quit:
        quit();
        break;
    case Action::minimize:
        if (isOrdinaryWindow(activeWindow))
            activeWindow->showMinimized();
        break;
    case Action::close:
        if (isOrdinaryWindow(activeWindow))
            activeWindow->close();
        break;
    default:
        break;
    }
}

bool MainMenuController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* active = QApplication::activeWindow();
    // One look per key press: at the window the event is sent to, while it is ours and active.
    if (!widget || !active || widget->window() != active || !isOrdinaryWindow(active))
        return QObject::eventFilter(watched, event);
    // Both event types let through above are delivered as QKeyEvent, which makes the cast valid.
    auto* key = static_cast<QKeyEvent*>(event);
    const Item* entry = itemFor(key->keyCombination());
    if (!entry)
        return QObject::eventFilter(watched, event);
    // Qt sends this event ahead of the key press. Accepting it makes the key arrive as an ordinary
    // press, and that second event carries out the action.
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key so no text field or shortcut of the window takes it.
        event->accept();
        return true;
    }
    // A key press travels up from the focus widget; act at the first stop only.
    if (watched != QApplication::focusWidget() && QApplication::focusWidget() && watched != active)
        return QObject::eventFilter(watched, event);
    const Action action = entry->action;
    perform(action, active);
    return true;
}

} // namespace quillet
