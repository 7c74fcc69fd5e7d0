// The application's main menu. Linux desktops have no global menu bar, so
// the menu is kept as a description (titles, shortcuts) and its application
// and window items become application-wide shortcuts, live while one of our
// ordinary windows (settings, intro, ...) is active: Ctrl+, opens the
// settings, Ctrl+Q quits through the quit command, Ctrl+W closes and Ctrl+M
// minimises the active window. The Edit items come with Qt's text fields
// (undo, redo, cut, copy, paste, select all and their context menu).
// Main thread only.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <vector>

namespace quillet {

class AppModel;

class MainMenuController final : public QObject {
    Q_OBJECT

public:
    enum class Action { openSettings, quit, undo, redo, cut, copy, paste, selectAll, minimize, close };

    struct Item {
        QString title; // empty for a separator
        QKeySequence shortcut;
        Action action = Action::openSettings;
        bool isSeparator() const { return title.isEmpty(); }
    };
    struct Submenu {
        QString title;
        std::vector<Item> items;
    };
    struct Menu {
        std::vector<Submenu> submenus;
        // The submenu that lists the program's windows.
        QString windowsMenu;
    };

    explicit MainMenuController(AppModel& model, QObject* parent = nullptr);
    ~MainMenuController() override;

    // Builds the menu and starts answering its shortcuts.
    Menu makeMenu();
    const Menu& menu() const { return menu_; }

    void openSettings();
    void quit();

    // The item a key press stands for, among those we answer ourselves
    // (the Edit items are left to the text fields); none for any other.
    const Item* itemFor(QKeyCombination key) const;
    // Carries out an item's action for the active window.
    void perform(Action action, QWidget* activeWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppModel& model_;
    Menu menu_;
    bool installed_ = false;
};

} // namespace quillet
