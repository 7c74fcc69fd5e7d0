/*
 * Lays out the sidebar beside a stage that holds the current page, and keeps both in step with the
 * navigation. Clicks, keys and mouse buttons only move the navigation; its changed signal then
 * runs refresh(), which works out the visible pane, the titles, the button states and the page
 * key. showPage() builds a page when that key differs from the last one and may slide it in, with
 * finishSlide() bringing any slide to its end state. Typing in the search field touches the
 * sidebar alone.
 */
#include "settings/settings_root_view.h"

#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "notch/text_styles.h"
#include "settings/general_pane.h"
#include "settings/smart_pause_pane.h"
#include "settings/timer_pane.h"
#include "preferences/preferences.h"
#include "settings/about_pane.h"
#include "settings/chime_picker_page.h"
#include "settings/effect_picker_page.h"
#include "settings/notch_pane.h"
#include "settings/screen_effects_pane.h"
#include "settings/settings_context.h"
#include "settings/settings_navigation.h"
#include "settings/settings_sidebar.h"
#include "settings/settings_symbols.h"
#include "settings/settings_texts.h"
#include "settings/sound_pane.h"
#include "settings/stats_pane.h"
#include "settings/telemetry_pane.h"

namespace quillet {
namespace {

// Draws the symbol once in the normal and once in the disabled text colour, so the icon dims
// together with its button.
QIcon chevronIcon(std::string_view name, const QPalette& palette)
{
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pixmap(QSize(32, 32));
        // A new pixmap holds undefined pixels until it is filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        SettingsSymbols::paint(painter, name, QRectF(6, 6, 20, 20), palette.color(group, QPalette::ButtonText));
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

QToolButton* historyButton(const QString& name, std::string_view symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setIcon(chevronIcon(symbol, parent->palette()));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel* text(const QString& words, TextStyles::Style style, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(words, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextStyles::font(style, weight));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The context and the navigation are kept by reference and used for as long as the view lives, so
// both have to outlive it.
SettingsRootView::SettingsRootView(SettingsContext& context, SettingsNavigation& navigation, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , navigation_(navigation)
    , rules_({context.updatesSearchWords, context.aboutSearchWords, context.telemetrySearchWords})
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_);

    // Sidebar: the search field over the list of panes.
    auto* side = new QWidget(splitter_);
    side->setMinimumWidth(kSidebarMinimum);
    side->setMaximumWidth(kSidebarMaximum);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(10, 10, 10, 6);
    sideLayout->setSpacing(8);
    search_ = new QLineEdit(side);
    search_->setPlaceholderText(SettingsTexts::localized("Search"));
    search_->setAccessibleName(SettingsTexts::localized("Search"));
    search_->setClearButtonEnabled(true);
    sideLayout->addWidget(search_);
    // The stack swaps the list for the no-results message, while the search field above stays in
    // place and keeps the focus.
    sidebarStack_ = new QStackedWidget(side);
    sidebar_ = new SettingsSidebar(sidebarStack_);
    sidebarStack_->addWidget(sidebar_);
    noResults_ = new QWidget(sidebarStack_);
    auto* noLayout = new QVBoxLayout(noResults_);
    noLayout->addStretch(1);
    noResultsTitle_ = text({}, TextStyles::Style::title3, QFont::DemiBold, noResults_);
    noLayout->addWidget(noResultsTitle_);
    QLabel* hint = text(SettingsTexts::localized("Check the spelling or try a new search."),
        TextStyles::Style::callout, QFont::Normal, noResults_);
    hint->setForegroundRole(QPalette::PlaceholderText);
    noLayout->addWidget(hint);
    noLayout->addStretch(2);
    sidebarStack_->addWidget(noResults_);
    sideLayout->addWidget(sidebarStack_, 1);
    splitter_->addWidget(side);

    // Detail: Back and Forward with the place's title, the page below.
    auto* detail = new QWidget(splitter_);
    auto* detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 8, 16, 8);
    header->setSpacing(2);
    back_ = historyButton(SettingsTexts::localized("Back"), "chevron.left", detail);
    forward_ = historyButton(SettingsTexts::localized("Forward"), "chevron.right", detail);
    heading_ = new QLabel(detail);
    heading_->setTextFormat(Qt::PlainText);
    heading_->setFont(TextStyles::font(TextStyles::Style::title3, QFont::DemiBold));
    header->addWidget(back_);
    header->addWidget(forward_);
    header->addSpacing(8);
    header->addWidget(heading_, 1);
    detailLayout->addLayout(header);
    stage_ = new QWidget(detail);
    // The stage has no layout, so that pages can be moved freely during a slide. This filter
    // catches its resizes, and finishSlide() then refits the page.
    stage_->installEventFilter(this);
    detailLayout->addWidget(stage_, 1);
    splitter_->addWidget(detail);
    splitter_->setCollapsible(0, false);
    splitter_->setCollapsible(1, false);
    // Extra window width goes to the detail side; the sidebar keeps its own.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kSidebarWidth, 860 - kSidebarWidth});

    connect(back_, &QToolButton::clicked, &navigation_, &SettingsNavigation::back);
    connect(forward_, &QToolButton::clicked, &navigation_, &SettingsNavigation::forward);
    // The buttons' own state guards the keys: nothing moves while one is off.
    auto shortcut = [this](const QKeySequence& keys, QToolButton* button) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), back_);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), back_);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight), forward_);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), forward_);
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    // The mouse's back and forward buttons, wherever in the window they are pressed.
    qApp->installEventFilter(this);

    connect(sidebar_, &SettingsSidebar::chosen, &navigation_, [this](SettingsPane pane) { navigation_.setPane(pane); });
    // A new search changes only the list; the page on show is left alone.
    connect(search_, &QLineEdit::textChanged, this, [this] { refreshSidebar(); });
    search_->installEventFilter(this);
    connect(&navigation_, &SettingsNavigation::changed, this, &SettingsRootView::refresh);
    if (context_.notifier) {
        connect(context_.notifier, &SettingsNotifier::modesChanged, this, &SettingsRootView::refresh);
        connect(context_.notifier, &SettingsNotifier::displayOptionsChanged, this, [this] {
            // Turning on reduced motion during a slide ends it at once; later page changes check
            // the option for themselves.
            if (context_.displayOptions && context_.displayOptions().reduceMotion)
                finishSlide();
        });
    }
    refresh();
    // Set after the first refresh(), so that merely building the view does not write the stored
    // pane.
    started_ = true;
}

// Taken off first, before the members that eventFilter() reads are destroyed.
SettingsRootView::~SettingsRootView() { qApp->removeEventFilter(this); }

bool SettingsRootView::isSliding() const { return slide_ && slide_->state() == QAbstractAnimation::Running; }

void SettingsRootView::refresh()
{
    // Having reminder words is what marks the break-reminder mode here: it hides the Stats pane,
    // and the words also go to the search rules and the titles.
    words_ = context_.reminderWords ? context_.reminderWords() : std::nullopt;
    hidden_.clear();
    if (words_)
        hidden_.insert(SettingsPane::stats);

    const std::optional<SettingsPane> chosen = navigation_.pane();
    // No choice shows General and a hidden choice shows Timer. With Stats chosen and reminder
    // words present, the visible pane is Timer, while the navigation still holds Stats.
    const SettingsPane visible = [&] {
        const SettingsPane p = chosen.value_or(SettingsPane::general);
        return hidden_.contains(p) ? SettingsPane::timer : p;
    }();
    // Written on every change, whether or not the window shows, so a pane
    // chosen by a command is the one the next run opens.
    if (visible != visiblePane_ && started_ && context_.preferences)
        context_.preferences->setLastSettingsPane(std::string(toString(visible)));
    // Updated even when nothing was stored, so the first refresh() sets the value that later ones
    // are compared with.
    visiblePane_ = visible;

    // A picker or chime page belongs to the pane it was opened in; a pane
    // the mode hides shows (and is named) as Timer Modes.
    const bool onChosen = chosen && *chosen == visible;
    PageKey key {visible, PageKind::pane, std::nullopt};
    if (onChosen && navigation_.picker())
        key = {visible, PageKind::picker, navigation_.picker()};
    else if (onChosen && navigation_.showsChimes())
        key = {visible, PageKind::chimes, std::nullopt};
    const std::optional<SettingsPlace> place = navigation_.currentPlace();
    // The place's own title is used only when its pane is the one on show; otherwise the heading
    // would name a pane that is hidden.
    title_ = place && onChosen ? SettingsTexts::place(*place, words_ ? &*words_ : nullptr) : SettingsTexts::pane(visible);
    heading_->setText(title_);
    window()->setWindowTitle(title_);

    const bool hasPane = chosen.has_value();
    // Both stay off until a pane has been chosen, whatever the history holds. Shortcuts and mouse
    // buttons test this same enabled state.
    back_->setEnabled(hasPane && !navigation_.history().backStack.empty());
    forward_->setEnabled(hasPane && !navigation_.history().forwardStack.empty());

    refreshSidebar();
    showPage(key);
}

void SettingsRootView::refreshSidebar()
{
    const std::vector<SettingsGroup> groups
        = rules_.results(search_->text(), hidden_, words_ ? &*words_ : nullptr);
    // No groups means that nothing matched the search, and the message repeats the words that were
    // typed.
    if (groups.empty()) {
        noResultsTitle_->setText(SettingsTexts::localized("No Results for “%1”").arg(search_->text()));
        sidebarStack_->setCurrentWidget(noResults_);
    } else {
        sidebarStack_->setCurrentWidget(sidebar_);
    }
    // Rebuilt only when the list changes: a click's own row stays in place.
    if (groups != listed_) {
        listed_ = groups;
        sidebar_->setGroups(groups, navigation_.pane());
    } else {
        // The usual path when another pane is picked under an unchanged search: the groups are
        // equal and only the current row has to move.
        sidebar_->showCurrent(navigation_.pane());
    }
}

// Returns a child of the stage that is neither placed nor shown yet; showPage() does both.
QWidget* SettingsRootView::makePage(const PageKey& key)
{
    if (key.kind == PageKind::chimes) {
        // The chime page scrolls by itself, under a header that may stay put.
        auto* chimes = new ChimePickerPage(context_, stage_);
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), chimes);
        // Works wherever the focus is in the window, not just inside the page.
        esc->setContext(Qt::WindowShortcut);
        connect(esc, &QShortcut::activated, &navigation_, &SettingsNavigation::back);
        return chimes;
    }
    auto* area = new QScrollArea(stage_);
    area->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the scroll area, which the wrapping of the forms
    // depends on.
    area->setWidgetResizable(true);
    // Forms wrap to the width they get; they never scroll sideways.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(area);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 8, 20, 20);
    layout->setSpacing(12);
    if (key.kind == PageKind::pane) {
        // Notch and Screen Effects take the default here and are added by the two checks after the
        // switch. A new pane needs a case or a check of its own, or its page stays blank.
        switch (key.pane) {
        case SettingsPane::general: layout->addWidget(new GeneralPane(context_, content)); break;
        case SettingsPane::timer: layout->addWidget(new TimerPane(context_, content)); break;
        case SettingsPane::smartPause: layout->addWidget(new SmartPausePane(context_, content)); break;
        case SettingsPane::sound: layout->addWidget(new SoundPane(context_, navigation_, content)); break;
        case SettingsPane::stats: layout->addWidget(new StatsPane(context_, content)); break;
        case SettingsPane::about: layout->addWidget(new AboutPane(context_, content)); break;
        case SettingsPane::telemetry: layout->addWidget(new TelemetryPane(context_, content)); break;
        default: break;
        }
    }
    if (key.kind == PageKind::pane && key.pane == SettingsPane::notch)
        layout->addWidget(new NotchPane(context_, navigation_, content));
    if (key.kind == PageKind::pane && key.pane == SettingsPane::screenEffects)
        layout->addWidget(new ScreenEffectsPane(context_, navigation_, content));
    // Takes up the spare height, so a short pane sits at the top.
    layout->addStretch(1);
    area->setWidget(content);
    if (key.kind == PageKind::picker && key.picker) {
        // The picker scrolls its own list under a pinned selection.
        delete area;
        auto* picker = new EffectPickerPage(context_, *key.picker, stage_);
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), picker);
        esc->setContext(Qt::WindowShortcut);
        connect(esc, &QShortcut::activated, &navigation_, &SettingsNavigation::back);
        return picker;
    }
    if (key.kind != PageKind::pane) {
        // Esc leaves a picker or chime page; the shortcut goes with the page.
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), area);
        esc->setContext(Qt::WindowShortcut);
        connect(esc, &QShortcut::activated, &navigation_, &SettingsNavigation::back);
    }
    return area;
}

void SettingsRootView::showPage(const PageKey& key)
{
    // refresh() also runs for changes that leave the page as it is, such as new reminder wording.
    // Keeping the page then preserves its fields and scroll position.
    if (pageKey_ == key)
        return;
    // Has to be read before pageKey_ is overwritten below. On the very first page there is no key
    // and this is false.
    const bool samePane = pageKey_ && pageKey_->pane == key.pane;
    const bool opens = key.kind != PageKind::pane;
    // Comes before page_ changes hands: it removes the page still leaving from an earlier slide,
    // so no more than two pages are ever on the stage.
    finishSlide();
    QWidget* old = page_;
    page_ = makePage(key);
    pageKey_ = key;
    const QRect whole = stage_->rect();
    page_->setGeometry(whole);
    page_->show();
    const bool still = context_.displayOptions && context_.displayOptions().reduceMotion;
    // Only pages inside one pane move; a new pane simply replaces the old.
    if (!old || !samePane || still || !isVisible()) {
        // Hidden first, so digits typed in a field of the old page go in.
        if (old)
            old->hide();
        delete old;
        return;
    }
    // Kept alive for the slide; finishSlide() deletes it.
    leaving_ = old;
    // The page on its way out no longer answers Esc.
    for (QShortcut* keys : old->findChildren<QShortcut*>())
        keys->setEnabled(false);
    const int width = whole.width();
    slide_ = new QParallelAnimationGroup(this);
    auto move = [&](QWidget* w, QPoint from, QPoint to) {
        // Each animation belongs to the group and is deleted with it.
        auto* a = new QPropertyAnimation(w, "pos", slide_);
        a->setDuration(kSlideMilliseconds);
        a->setEasingCurve(QEasingCurve::OutCubic);
        a->setStartValue(from);
        a->setEndValue(to);
        slide_->addAnimation(a);
    };
    // Opening moves to the left and returning to the right. On a stage 600 wide, a picker comes
    // from x 600 to 0 while the pane goes from 0 to -600; on the way back the pane comes from -600
    // and the picker leaves towards 600.
    move(page_, QPoint(opens ? width : -width, 0), QPoint());
    move(old, QPoint(), QPoint(opens ? -width : width, 0));
    // The page was set to fill the stage above; this puts it where its animation begins.
    page_->move(opens ? width : -width, 0);
    connect(slide_, &QAbstractAnimation::finished, this, &SettingsRootView::finishSlide);
    slide_->start();
}

// May be called at any time: by the animation at its end, or early by a resize, a new page or
// reduced motion. With no slide under way it just fits the page to the stage.
void SettingsRootView::finishSlide()
{
    if (slide_) {
        QParallelAnimationGroup* group = slide_;
        // Cleared before stop(), so a call that comes back in here finds no slide to end a second
        // time.
        slide_ = nullptr;
        group->stop();
        // This may be running inside the group's own finished signal, where deleting it directly
        // would destroy the sender in the middle of its call.
        group->deleteLater();
    }
    if (leaving_)
        leaving_->hide();
    delete leaving_.data();
    // A slide cut short leaves the page part of the way in; this puts it in its final place.
    if (page_)
        page_->setGeometry(stage_->rect());
}

// Called for the stage and the search field, and through the application's filter for every other
// object too, so each branch first narrows down what it handles.
bool SettingsRootView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stage_ && event->type() == QEvent::Resize) {
        finishSlide();
    } else if (watched == search_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && sidebar_->isVisible()) {
        // Down from the search field goes on into its results.
        sidebar_->setFocus(Qt::TabFocusReason);
        // A search can leave out the pane that was current. Then the first listed pane becomes
        // current, so that the arrow keys have a row to start from.
        if (!sidebar_->currentIndex().isValid() && !sidebar_->listedPanes().empty())
            sidebar_->setCurrentIndex(sidebar_->indexOf(sidebar_->listedPanes().front()));
        return true;
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool back = press->button() == Qt::BackButton;
        // Presses in other windows pass through untouched, as do those delivered to objects that
        // are not widgets.
        if ((back || press->button() == Qt::ForwardButton) && widget && widget->window() == window()) {
            // Later: the step replaces the page, which may be the receiver.
            QPointer<QToolButton> button = back ? back_ : forward_;
            // The view is the context object, so the queued call is dropped if the view is gone by
            // then. The enabled check runs at that later time, after any step queued before it.
            QMetaObject::invokeMethod(this, [button] {
                if (button && button->isEnabled())
                    button->click();
            }, Qt::QueuedConnection);
            // The press is consumed even when the button is off, so the widget under the pointer
            // never acts on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillet
