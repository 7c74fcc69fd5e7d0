/*
 * Maps the time since start_ to a moment of the cycle, or holds chosen_ while still, and paints
 * that moment, fading it in over the one before. Setters that can change the moment, and each
 * paint, call follow(), which compares it with shownState_ and starts the fade. Journey and fade
 * share one ticker subscription, dropped when neither needs it. The buttons sit in a row below the
 * picture and take their style from restyleButtons(), called directly or queued from a paint. They
 * are matched to momentCycle(reminder_) by index, so a change of cycle rebuilds the row.
 */
#include "previews/timer_journey_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/preview_time.h"
#include "core/unit_bezier.h"
#include "notch/notch_frame_clock.h"
#include "notch/text_styles.h"
#include "previews/preview_ticker.h"

namespace quillet {

namespace {

constexpr int kChevronWidth = 6;
constexpr char kHint[] = "Shows this moment in the preview";

QString localized(std::string_view key)
{
    const std::string text(key);
    return QCoreApplication::translate("Localizable", text.c_str());
}

// "chevron.forward" at the caption size, drawn in the tertiary style.
void paintChevron(QPainter& painter, const QRectF& slot, const QColor& color)
{
    // The tip lies half / 2 right of the centre and the arms start half / 2 left of it, so the
    // chevron is centred in its slot.
    const double half = TextStyles::pointSize(TextStyles::Style::footnote) * 0.32;
    const QPointF tip(slot.center().x() + half / 2, slot.center().y());
    QPainterPath path;
    path.moveTo(tip.x() - half, tip.y() - half);
    path.lineTo(tip);
    path.lineTo(tip.x() - half, tip.y() + half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// Dynamic property that rebuildButtons() sets and momentButtonFactory() looks for; other push
// buttons keep Qt's own accessible interface.
constexpr char kMomentButton[] = "quilletMomentButton";

// A moment button reads as a button that is selected while its moment
// shows, rather than as a toggle.
class MomentButtonAccessible : public QAccessibleWidget {
public:
    explicit MomentButtonAccessible(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = static_cast<QPushButton*>(widget())->isChecked();
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<QPushButton*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    // A press ends in click(), so it reaches choose() through the same clicked connection as the
    // mouse.
    QStringList actionNames() const override { return QStringList {pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<QPushButton*>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The class name test comes first because it is what makes the cast to QPushButton valid. Null
// leaves the object to the other factories.
QAccessibleInterface* momentButtonFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QPushButton") && object && object->property(kMomentButton).toBool())
        return new MomentButtonAccessible(static_cast<QPushButton*>(object));
    return nullptr;
}

} // namespace

TimerJourneyPicture::TimerJourneyPicture(PreviewClock clock, std::function<double()> notchNow, QWidget* parent)
    : QWidget(parent)
    , clock_(std::move(clock))
    , notchNow_(std::move(notchNow))
    , start_(clock_())
{
    // Runs once per process, with the first picture built, and before rebuildButtons() below makes
    // any button the factory has to recognise.
    static const bool installed = [] {
        QAccessible::installFactory(momentButtonFactory);
        return true;
    }();
    (void)installed;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The picture is painted above the row; box layouts add no spacing next to a spacer.
    column->addSpacing(static_cast<int>(std::ceil(NotchMomentPicture::size().height())) + kColumnSpacing);
    row_ = new QHBoxLayout;
    row_->setSpacing(kRowSpacing);
    column->addLayout(row_);
    rebuildButtons();
}

double TimerJourneyPicture::notchSeconds() const { return notchNow_ ? notchNow_() : NotchFrameClock::wallNow(); }

QString TimerJourneyPicture::titleOf(NotchMoment moment) const
{
    if (moment == NotchMoment::focus && reminder_)
        return work_;
    return localized(momentTitle(moment));
}

// Replaces the whole row. Pointers from buttons() or button() are dead afterwards, so callers must
// fetch them again.
void TimerJourneyPicture::rebuildButtons()
{
    for (QPushButton* b : buttons_)
        delete b;
    buttons_.clear();
    chevrons_.clear();
    // Deleting a button has already taken its item out of the layout. What is left are the
    // stretches and chevron slots, and takeAt() hands over their ownership.
    while (QLayoutItem* item = row_->takeAt(0))
        delete item;
    row_->addStretch(1);
    for (const NotchMoment moment : momentCycle(reminder_)) {
        if (moment != NotchMoment::focus) {
            // Box layouts space only visible items, so the slot carries the gap after it.
            auto* slot = new QSpacerItem(kChevronWidth + kRowSpacing, 1, QSizePolicy::Fixed, QSizePolicy::Minimum);
            row_->addItem(slot);
            chevrons_.push_back(slot);
        }
        // Marked before anything asks for its accessible interface, which is then kept.
        auto* button = new QPushButton;
        button->setProperty(kMomentButton, true);
        button->setParent(this);
        button->setText(titleOf(moment));
        button->setFlat(true);
        button->setCheckable(true);
        // Plain: only the title, whatever the state, and no least width.
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 2px 3px; }"));
        button->setFocusPolicy(Qt::TabFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(titleOf(moment));
        button->setAccessibleDescription(localized(kHint));
        button->setToolTip(localized(kHint));
        connect(button, &QPushButton::clicked, this, [this, moment] { choose(moment); });
        row_->addWidget(button);
        buttons_.push_back(button);
    }
    row_->addStretch(1);
    // The new buttons have no style yet, and restyleButtons() would return early if the moment
    // were the same as before.
    styledMoment_.reset();
    restyleButtons();
}

// Null when the moment is not part of the present cycle. The position in the cycle is the index
// into buttons_.
QPushButton* TimerJourneyPicture::button(NotchMoment moment) const
{
    const std::vector<NotchMoment> cycle = momentCycle(reminder_);
    const auto at = std::find(cycle.begin(), cycle.end(), moment);
    return at == cycle.end() ? nullptr : buttons_[static_cast<std::size_t>(at - cycle.begin())];
}

void TimerJourneyPicture::restyleButtons()
{
    // Cleared before the early return; otherwise a queued call that found nothing to do would stop
    // paintEvent() from ever queuing another.
    restylePending_ = false;
    const NotchMoment now = current().moment;
    if (styledMoment_ == now)
        return;
    styledMoment_ = now;
    const std::vector<NotchMoment> cycle = momentCycle(reminder_);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QPushButton* b = buttons_[i];
        const bool on = cycle[i] == now;
        b->setFont(TextStyles::font(TextStyles::Style::callout, on ? QFont::DemiBold : QFont::Normal));
        QPalette p = palette();
        p.setColor(QPalette::ButtonText, p.color(on ? QPalette::WindowText : QPalette::PlaceholderText));
        b->setPalette(p);
        // Keeps setChecked() from emitting toggled: this change comes from the journey, not from
        // the user.
        const QSignalBlocker block(b);
        b->setChecked(on);
    }
}

void TimerJourneyPicture::setLine(std::optional<OutlineLook> line)
{
    if (line == line_)
        return;
    line_ = line;
    update();
}

void TimerJourneyPicture::setCompanion(std::optional<Companion> companion)
{
    if (companion == companion_)
        return;
    companion_ = companion;
    update();
}

void TimerJourneyPicture::setLive(bool live)
{
    if (live == live_)
        return;
    // follow() has to come before resubscribe(). Going still can jump from the journey's moment
    // back to chosen_, which starts a fade, and only then does isFading() tell resubscribe() that
    // ticks are still needed. start_ is left alone, so a journey that goes live stands wherever
    // the time since start_ puts it.
    live_ = live;
    follow();
    resubscribe();
    restyleButtons();
    update();
}

void TimerJourneyPicture::setWords(const std::optional<ReminderWords>& words)
{
    const bool reminder = words.has_value();
    // Only `work` is kept from the words: it is the title of the focus button in the reminder
    // cycle, so a new text rebuilds the row even when the cycle stays.
    const QString work = words ? words->work : QString();
    if (reminder == reminder_ && work == work_)
        return;
    const bool cycleChanged = reminder != reminder_;
    reminder_ = reminder;
    work_ = work;
    if (cycleChanged) {
        // The other cycle starts over at its focus.
        chosen_ = NotchMoment::focus;
        start_ = clock_();
    }
    rebuildButtons();
    follow();
    update();
}

void TimerJourneyPicture::setDisplayOptions(const DisplayOptions& display)
{
    if (display == display_)
        return;
    display_ = display;
    follow();
    resubscribe();
    restyleButtons();
    update();
}

// chosen_ does not move along with a live journey. When the journey stops, the picture therefore
// returns to the moment last chosen, not to the one it had reached.
MomentAt TimerJourneyPicture::current() const
{
    if (!animates())
        return {chosen_, kStillProgress};
    return momentAt(PreviewTime::elapsed(start_, clock_()), reminder_);
}

NotchMomentPicture::State TimerJourneyPicture::pictureState() const
{
    const MomentAt at = current();
    NotchMomentPicture::State s;
    s.moment = at.moment;
    s.progress = at.progress;
    s.line = line_;
    s.companion = companion_;
    s.isLive = live_;
    // Makes the picture opaque, which the cross-fade in paintEvent() relies on.
    s.standsAlone = true;
    s.day = {3, 8};
    return s;
}

void TimerJourneyPicture::choose(NotchMoment moment)
{
    chosen_ = moment;
    // A live journey goes on from the start of that moment.
    start_ = clock_() - Duration::fromSeconds(momentStart(moment, reminder_));
    follow();
    restyleButtons();
    resubscribe();
    update();
}

bool TimerJourneyPicture::isFading() const
{
    return leavingState_ && PreviewTime::elapsed(fadeFrom_, clock_()) < kFadeSeconds;
}

// Must run before shownState_ is read, and may run often: without a change of moment it only
// refreshes the progress and looks. No fade starts on the first call after a show, with Reduce
// Motion on, or while hidden.
void TimerJourneyPicture::follow()
{
    const NotchMomentPicture::State next = pictureState();
    if (shownState_ && shownState_->moment != next.moment && !display_.reduceMotion && isVisible()) {
        // The object that drew the old moment goes on drawing it, with its state frozen at the
        // last one shown. A change in the middle of a fade drops the older leaving moment and
        // starts again from t = 0.
        std::swap(picture_, leaving_);
        leavingState_ = shownState_;
        fadeFrom_ = clock_();
    }
    shownState_ = next;
}

// Centred across the width and fixed to the top, over the space the constructor reserved in the
// column; sizeHint() adds up the same heights.
QRectF TimerJourneyPicture::pictureRect() const
{
    const QSizeF own = NotchMomentPicture::size();
    return {(width() - own.width()) / 2, 0, own.width(), own.height()};
}

QSize TimerJourneyPicture::sizeHint() const
{
    const QSizeF own = NotchMomentPicture::size();
    const QSize row = row_->sizeHint();
    return {std::max(static_cast<int>(std::ceil(own.width())), row.width()),
        static_cast<int>(std::ceil(own.height())) + kColumnSpacing + row.height()};
}

// A fade needs ticks even when the journey itself is still, so either one keeps the subscription.
// Call it after anything that changes live_, the display options, the fade or the visibility.
void TimerJourneyPicture::resubscribe()
{
    PreviewTicker* ticker = PreviewTicker::of(this);
    if (!ticker)
        return;
    if (isVisible() && (animates() || isFading()))
        ticker->subscribe(this, PreviewTicker::Rate::fifteen);
    else
        ticker->unsubscribe(this);
}

void TimerJourneyPicture::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time it appears (not when the system merely maps the window
    // again) the journey starts over at its focus.
    if (!event->spontaneous()) {
        chosen_ = NotchMoment::focus;
        start_ = clock_();
        // With no state on show, the next follow() has nothing to fade from, so the journey
        // appears at once.
        shownState_.reset();
        leavingState_.reset();
        restyleButtons();
    }
    // Also after a show by the system, since hideEvent() gave up the subscription for every kind
    // of hide.
    resubscribe();
}

void TimerJourneyPicture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Not left to resubscribe(): isVisible() can still be true when the system hides the window,
    // for example on minimising, and the ticks would go on.
    if (PreviewTicker* ticker = PreviewTicker::of(this))
        ticker->unsubscribe(this);
}

void TimerJourneyPicture::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The buttons hold colours of their own, taken from this palette.
    if (event->type() == QEvent::PaletteChange) {
        styledMoment_.reset();
        restyleButtons();
    }
}

void TimerJourneyPicture::paintEvent(QPaintEvent*)
{
    // Comes first because it fills shownState_, which is dereferenced below and may be empty after
    // a show.
    follow();
    QPainter painter(this);
    const QRectF frame = pictureRect();
    const NotchMomentPicture::Now now {notchSeconds(), display_};
    // Runs from 0 to 1 over kFadeSeconds: 0.15 s into a fade it is 0.5. Without a leaving state it
    // is 1 and the new moment is painted alone.
    const double t = leavingState_ ? PreviewTime::elapsed(fadeFrom_, clock_()) / kFadeSeconds : 1;
    if (t < 1) {
        leaving_.paint(painter, frame, *leavingState_, now);
        // Standing alone the picture is opaque, so this is a cross-fade.
        painter.setOpacity(UnitBezier::easeInEaseOut().value(t));
    } else {
        leavingState_.reset();
    }
    picture_.paint(painter, frame, *shownState_, now);
    // The fade's opacity must not carry over to the chevrons.
    painter.setOpacity(1);

    QColor tertiary = palette().color(QPalette::WindowText);
    tertiary.setAlphaF(0.26f);
    // A slot is 12 wide, 6 for the chevron and 6 for the gap after it. Cutting off the gap centres
    // the chevron in the first 6.
    for (QSpacerItem* slot : chevrons_)
        paintChevron(painter, QRectF(slot->geometry()).adjusted(0, 0, -kRowSpacing, 0), tertiary);

    // Button styles follow the moment, but never from inside a paint.
    if (styledMoment_ != shownState_->moment && !restylePending_) {
        // Keeps it to one queued call however many paints come first. With `this` as context, the
        // call is dropped if the widget is destroyed before it runs.
        restylePending_ = true;
        QMetaObject::invokeMethod(this, [this] { restyleButtons(); }, Qt::QueuedConnection);
    }
    // A fade that ended on a still journey lets the ticker go.
    if (!animates() && !isFading())
        if (PreviewTicker* ticker = PreviewTicker::of(this); ticker && ticker->isSubscribed(this))
            ticker->unsubscribe(this);
}

} // namespace quillet
