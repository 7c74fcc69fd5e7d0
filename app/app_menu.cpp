#include "app/app_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidgetAction>

#include <algorithm>

#include "app/app_model.h"
#include "notch/menu_timer_card.h"
#include "notch/symbol_painter.h"
#include "notch/timer_controls.h"
#include "timer/timer_display.h"

namespace quillet {

namespace {

using Role = MenuItems::Role;

constexpr int kIconSize = 16;

QIcon symbolIcon(const std::string& name, const QColor& color)
{
    if (name.empty() || !SymbolPainter::knows(name))
        return {};
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(kIconSize * scale, kIconSize * scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            SymbolPainter::paint(painter, name, QRectF(1, 1, kIconSize * scale - 2, kIconSize * scale - 2), color);
        }
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

AppMenu::AppMenu(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), menu_(std::make_unique<QMenu>())
{
    menu_->setObjectName(QStringLiteral("quilletMenu"));
    // Every item's enabled state is exactly as built: QAction has no
    // automatic enabling, and the menu only reads what is set here.
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
        if (!builtForPopup_)
            rebuild();
        builtForPopup_ = false;
        startTicking();
    });
    connect(menu_.get(), &QMenu::aboutToHide, this, &AppMenu::stopTicking);
    menu_->installEventFilter(this);
}

AppMenu::~AppMenu()
{
    stopTicking();
    // The actions' slots capture this object; they go first.
    menu_.reset();
}

void AppMenu::popup(const QPoint& at)
{
    anchor_ = QRect();
    menu_->popup(at);
}

void AppMenu::popupBeside(const QRect& icon, const QPoint& pointer)
{
    if (menu_->isVisible()) {
        menu_->hide();
        return;
    }
    // Some trays (StatusNotifierItem hosts) tell no geometry: the pointer is
    // the best guess of where the icon is.
    const QRect anchor = icon.isEmpty() ? QRect(pointer, QSize(1, 1)) : icon;
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The size is the one of the items about to show.
    rebuild();
    builtForPopup_ = true;
    const QPoint at = screen ? placeBeside(anchor, menu_->sizeHint(), screen->availableGeometry()) : pointer;
    anchor_ = icon;
    menu_->popup(at);
    builtForPopup_ = false;
}

QPoint AppMenu::placeBeside(const QRect& anchor, const QSize& size, const QRect& screen)
{
    // One axis: the start of a span of `length` before or after [low, high],
    // kept on the screen; the side with more room was chosen, so a menu that
    // does not fit there fits nowhere beside the anchor.
    auto beside = [](int low, int high, int length, int first, int last, bool after) {
        const int start = after ? high + 1 : low - length;
        return std::clamp(start, first, std::max(first, last - length + 1));
    };
    // The other axis: from the anchor's start, or ending at its end when that
    // runs off the screen.
    auto along = [](int low, int high, int length, int first, int last) {
        int start = low;
        if (start + length - 1 > last)
            start = high - length + 1;
        return std::clamp(start, first, std::max(first, last - length + 1));
    };
    const int toTop = anchor.top() - screen.top();
    const int toBottom = screen.bottom() - anchor.bottom();
    const int toLeft = anchor.left() - screen.left();
    const int toRight = screen.right() - anchor.right();
    if (std::min(toLeft, toRight) < std::min(toTop, toBottom)) {
        const int x = beside(anchor.left(), anchor.right(), size.width(), screen.left(), screen.right(), toLeft < toRight);
        return {x, along(anchor.top(), anchor.bottom(), size.height(), screen.top(), screen.bottom())};
    }
    const int y = beside(anchor.top(), anchor.bottom(), size.height(), screen.top(), screen.bottom(), toTop < toBottom);
    return {along(anchor.left(), anchor.right(), size.width(), screen.left(), screen.right()), y};
}

bool AppMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != menu_.get())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        pressedInside_ = false;
        menu_->setAttribute(Qt::WA_NoMouseReplay, false);
        break;
    case QEvent::Hide:
        // The island opens the menu too, from no icon.
        anchor_ = QRect();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (menu_->rect().contains(mouse->position().toPoint()))
            pressedInside_ = true;
        else if (anchor_.contains(mouse->globalPosition().toPoint()))
            // The press closes the menu; handed on to the icon it would open
            // the menu again.
            menu_->setAttribute(Qt::WA_NoMouseReplay, true);
        break;
    }
    case QEvent::MouseButtonRelease:
        // The end of the press that opened the menu (on the tray icon, the
        // island) is no choice, even when it lands on a row.
        if (!pressedInside_)
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool AppMenu::onMainThread() const
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TimerDisplay AppMenu::currentDisplay() const
{
    const DayProgress day = model_.dayProgress();
    const auto words = model_.modes().reminderWords();
    return TimerDisplay(model_.timer().engine(), day.done, day.target, words ? &*words : nullptr);
}

MenuItems::Inputs AppMenu::currentInputs() const
{
    MenuItems::Inputs inputs;
    inputs.effectPlaying = model_.effects().stage().isPlaying();
    inputs.effectShortcut = model_.preferences().playEffectShortcut();
    inputs.summary = model_.stats().summary();
    inputs.locale = QLocale::system();
    if (updateRows_)
        inputs.updateRows = updateRows_();
    return inputs;
}

void AppMenu::rebuild()
{
    Q_ASSERT(onMainThread());
    stopTicking();
    card_ = nullptr;
    primaryItem_ = skipItem_ = restartItem_ = stopItem_ = nullptr;
    menu_->clear();

    const TimerDisplay display = currentDisplay();
    const auto words = model_.modes().reminderWords();
    for (const MenuItems::Item& item : MenuItems::build(display, currentInputs())) {
        if (item.role == Role::card) {
            auto* action = new QWidgetAction(menu_.get());
            QPointer<AppMenu> self(this);
            auto* card = new MenuTimerCard(display, MenuTimerCard::detailText(model_.timer().engine(), words ? &*words : nullptr),
                [self](const AppCommand& command) {
                    if (self)
                        self->performFromCard(command);
                },
                model_.accessibility().current());
            const int height = MenuItems::cardHeight(display);
            card->setMinimumSize(MenuItems::kCardWidth, height);
            card->setMaximumHeight(height);
            card->resize(MenuItems::kCardWidth, height);
            action->setDefaultWidget(card);
            action->setProperty(kRoleProperty, static_cast<int>(item.role));
            action->setProperty(kAccessibleNameProperty, item.accessibleName);
            menu_->addAction(action);
            card_ = card;
            continue;
        }
        QAction* action = addItem(item);
        switch (item.role) {
        case Role::primary: primaryItem_ = action; break;
        case Role::skip: skipItem_ = action; break;
        case Role::restart: restartItem_ = action; break;
        case Role::stop: stopItem_ = action; break;
        default: break;
        }
    }
}

QAction* AppMenu::addItem(const MenuItems::Item& item)
{
    if (item.role == Role::separator)
        return menu_->addSeparator();
    auto* action = new QAction(menu_.get());
    apply(action, item);
    action->setShortcut(item.shortcut);
    // Shown only: the menu pops up without taking the keyboard from anyone.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setProperty(kRoleProperty, static_cast<int>(item.role));
    if (!item.accessibleName.isEmpty())
        action->setProperty(kAccessibleNameProperty, item.accessibleName);
    if (item.role == Role::edition && item.command)
        action->setData(static_cast<int>(item.command->value<EditionAction>()));
    connect(action, &QAction::triggered, this, [this, item, action] { choose(item, action); });
    menu_->addAction(action);
    return action;
}

void AppMenu::apply(QAction* action, const MenuItems::Item& item)
{
    action->setText(item.text());
    action->setEnabled(item.enabled);
    action->setProperty(kSymbolProperty, QString::fromStdString(item.symbol));
    action->setIcon(symbolIcon(item.symbol, menu_->palette().color(QPalette::WindowText)));
}

void AppMenu::choose(const MenuItems::Item& item, QAction* action)
{
    Q_ASSERT(onMainThread());
    // The item actions perform and do not refresh: the menu has closed.
    switch (item.role) {
    case Role::primary:
        performPrimary();
        return;
    case Role::edition:
        editionAction(action);
        return;
    default:
        break;
    }
    if (item.command)
        model_.perform(*item.command);
}

void AppMenu::performPrimary()
{
    // What the timer is doing now decides, not what the item said when drawn.
    const TimerDisplay display(model_.timer().engine(), 0, 8, nullptr);
    model_.perform(TimerControls::primaryCommand(display));
}

void AppMenu::editionAction(QAction* action)
{
    const QVariant data = action ? action->data() : QVariant();
    if (!data.isValid() || data.typeId() != QMetaType::Int)
        return;
    const int raw = data.toInt();
    for (const EditionAction candidate : allCases<EditionAction>()) {
        if (static_cast<int>(candidate) == raw) {
            model_.perform(AppCommand::edition(candidate));
            return;
        }
    }
}

void AppMenu::startTicking()
{
    Q_ASSERT(onMainThread());
    stopTicking();
    tickOnce();
    tickTimer_ = new QTimer(this);
    tickTimer_->setInterval(kTickMilliseconds);
    // A tenth of a second of slack is fine for a countdown shown in seconds.
    tickTimer_->setTimerType(Qt::CoarseTimer);
    QPointer<AppMenu> self(this);
    connect(tickTimer_, &QTimer::timeout, this, [self] {
        // Queued, so a tick never runs inside another menu callback.
        QMetaObject::invokeMethod(self, [self] {
            if (self)
                self->tickOnce();
        }, Qt::QueuedConnection);
    });
    tickTimer_->start();
}

void AppMenu::stopTicking()
{
    if (!tickTimer_)
        return;
    tickTimer_->stop();
    tickTimer_->deleteLater();
    tickTimer_ = nullptr;
}

bool AppMenu::isTicking() const { return tickTimer_ != nullptr; }

void AppMenu::tickOnce()
{
    Q_ASSERT(onMainThread());
    if (card_) {
        const auto words = model_.modes().reminderWords();
        card_->setContent(currentDisplay(), MenuTimerCard::detailText(model_.timer().engine(), words ? &*words : nullptr));
        card_->setDisplayOptions(model_.accessibility().current());
    }
    refreshItems();
}

void AppMenu::refreshItems()
{
    Q_ASSERT(onMainThread());
    // Only titles, symbols and enabled states change while the menu is open:
    // no item comes or goes, and the card keeps its height.
    const auto items = MenuItems::build(currentDisplay(), currentInputs());
    for (const MenuItems::Item& item : items) {
        QAction* action = nullptr;
        switch (item.role) {
        case Role::primary: action = primaryItem_; break;
        case Role::skip: action = skipItem_; break;
        case Role::restart: action = restartItem_; break;
        case Role::stop: action = stopItem_; break;
        default: break;
        }
        if (action)
            apply(action, item);
    }
}

void AppMenu::performFromCard(const AppCommand& command)
{
    QPointer<AppMenu> self(this);
    model_.perform(command);
    // A refused command refreshes too; the card shows the change at once.
    if (self)
        self->tickOnce();
}

} // namespace quillet
