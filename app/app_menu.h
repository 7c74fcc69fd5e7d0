// The tray icon's menu: the live timer card, the timer's items, the screen
// effect items, today's and this week's stats, the edition's update rows,
// Settings and Quit. We pop it up ourselves (a menu handed to the tray host
// would travel over D-Bus and lose the card), beside the tray icon and never
// over it. It is rebuilt each time it is about to show; while open, a 1 s
// tick keeps the card and the timer items current. Every item performs one
// AppCommand. A release that ends the press which opened the menu chooses
// nothing, wherever it lands. Main thread only.
#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

#include "core/app_command.h"
#include "notch/menu_items.h"
#include "notch/menu_timer_card.h"

class QMenu;
class QPoint;
class QSize;
class QTimer;

namespace quillet {

class AppModel;
struct TimerDisplay;

class AppMenu final : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickMilliseconds = 1000;

    explicit AppMenu(AppModel& model, QObject* parent = nullptr);
    ~AppMenu() override;

    QMenu* menu() const { return menu_.get(); }
    // Opens the menu at a screen position.
    void popup(const QPoint& at);
    // Opens the menu beside the tray icon's screen rectangle; at `pointer`
    // when the tray tells no rectangle. Closes it when it is open already.
    void popupBeside(const QRect& icon, const QPoint& pointer);
    // Where a menu of `size` goes beside `anchor` within `screen`: above an
    // anchor nearer the bottom edge, below one nearer the top, to the side of
    // one nearer a side edge than the top and bottom; lined up with the
    // anchor's start, or its end where the start runs off the screen; over
    // the anchor only when the screen has no room beside it.
    static QPoint placeBeside(const QRect& anchor, const QSize& size, const QRect& screen);

    // The edition's update rows, asked on every build; none until set.
    void setUpdateRows(std::function<std::vector<EditionMenuRow>()> rows) { updateRows_ = std::move(rows); }

    // What the menu's show and hide signals run; public so tests can drive
    // them without a display.
    void rebuild();
    void startTicking();
    void stopTicking();
    void tickOnce();
    void refreshItems();
    bool isTicking() const;

    // The card's controls send their commands here.
    void performFromCard(const AppCommand& command);

    MenuTimerCard* card() const { return card_; }
    QAction* primaryItem() const { return primaryItem_; }
    QAction* skipItem() const { return skipItem_; }
    QAction* restartItem() const { return restartItem_; }
    QAction* stopItem() const { return stopItem_; }

    // The item property names tests and the screen reader read.
    static constexpr const char* kRoleProperty = "quilletRole";
    static constexpr const char* kSymbolProperty = "quilletSymbol";
    static constexpr const char* kAccessibleNameProperty = "quilletAccessibleName";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimerDisplay currentDisplay() const;
    MenuItems::Inputs currentInputs() const;
    QAction* addItem(const MenuItems::Item& item);
    void apply(QAction* action, const MenuItems::Item& item);
    void choose(const MenuItems::Item& item, QAction* action);
    void performPrimary();
    void editionAction(QAction* action);
    bool onMainThread() const;

    AppModel& model_;
    std::unique_ptr<QMenu> menu_;
    QTimer* tickTimer_ = nullptr;
    // Built by popupBeside() for the size it needed; aboutToShow keeps it.
    bool builtForPopup_ = false;
    // A press inside the menu since it opened: only its release chooses.
    bool pressedInside_ = false;
    // The tray icon the menu opened from; a press on it only closes the menu.
    QRect anchor_;
    std::function<std::vector<EditionMenuRow>()> updateRows_;
    QPointer<MenuTimerCard> card_;
    QPointer<QAction> primaryItem_;
    QPointer<QAction> skipItem_;
    QPointer<QAction> restartItem_;
    QPointer<QAction> stopItem_;
};

} // namespace quillet
