/*
 * Draws the island and keeps its child widgets, fades and screen-reader texts in step with the
 * timer. A change of the state or the breadcrumb runs refresh(), which reads the sources into
 * members, starts fades, updates the note cards, lays out the children and arms the next wake-up.
 * That wake-up runs tick(), which repaints just the time where it can and otherwise falls back to
 * refresh(). Layout and painting use the same rectangle methods and slide offset, so widgets and
 * painted parts stay aligned.
 */
#include "notch/island_view.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>
#include <vector>

#include "notch/auto_hide_slide.h"
#include "notch/breadcrumb.h"
#include "notch/breadcrumb_ask_view.h"
#include "notch/breadcrumb_show_view.h"
#include "notch/companion_view.h"
#include "notch/island_accessible_element.h"
#include "notch/island_fade.h"
#include "notch/island_shape.h"
#include "notch/round_bars.h"
#include "notch/symbol_button.h"
#include "notch/symbol_painter.h"
#include "notch/text_styles.h"
#include "notch/timer_controls.h"
#include "platform/main_schedule.h"
#include "timer/countdown_schedule.h"
#include "timer/phase_glyph.h"

namespace quillet {

namespace {

// A plain layer whose picture comes from its owner.
class PaintedLayer final : public QWidget {
public:
    PaintedLayer(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

const QColor kPrimary = Qt::white;
const QColor kSecondary = QColor::fromRgbF(1, 1, 1, 0.55f);

QColor colorOf(TimerDisplay::Color c)
{
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue));
}

TextStyles::Style glyphStyle(PhaseGlyph::Font font)
{
    return font == PhaseGlyph::Font::footnoteBold ? TextStyles::Style::footnote : TextStyles::Style::body;
}

// Natural size of a symbol set in a text style: a little above the text.
double glyphSide(PhaseGlyph::Font font) { return std::round(TextStyles::pointSize(glyphStyle(font)) * 1.25); }

// Side of the companion's square box. leftEarRect() and followCompanion() both use it, so the
// companion is prepared at the size it is painted.
constexpr double kCompanionSize = 16;

QFont endMarkFont() { return TextStyles::font(TextStyles::Style::body, QFont::DemiBold); }
QFont labelFont() { return TextStyles::font(TextStyles::Style::callout, QFont::Medium); }
QFont timeFont() { return TextStyles::font(TextStyles::Style::largeTitle, QFont::DemiBold); }

QPalette darkPalette()
{
    QPalette p;
    // Clear Window and Base roles keep child widgets that fill their background from covering the
    // island painted beneath them.
    const QColor clear(0, 0, 0, 0);
    p.setColor(QPalette::Window, clear);
    p.setColor(QPalette::Base, clear);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Button, QColor(44, 44, 46));
    p.setColor(QPalette::PlaceholderText, QColor::fromRgbF(1, 1, 1, 0.4f));
    p.setColor(QPalette::Highlight, QColor(10, 132, 255));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(44, 44, 46));
    p.setColor(QPalette::ToolTipText, Qt::white);
    return p;
}

// Returns the widget's opacity effect, creating it on first use. The widget owns the effect, and
// setting another would delete the one a running animation may still target, so the existing one
// is reused.
QGraphicsOpacityEffect* opacityOf(QWidget* widget)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    return effect;
}

} // namespace

IslandView::IslandView(IslandState& state, Sources sources, IslandActions actions, QWidget* parent)
    : QWidget(parent), state_(state), sources_(std::move(sources)), actions_(std::move(actions))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setPalette(darkPalette());

    // Handed to the fades so that a new value reaches both the child widgets, through their
    // opacity effects, and the parts painted here, through a repaint.
    const auto apply = [this] {
        applyOpacities();
        update();
    };
    // Recorded before the first followState(), so an island that is already open at construction
    // starts no row fade.
    lastOpen_ = state_.isOpen();
    rowFade_ = std::make_unique<IslandFade>(this, lastOpen_ ? 0.0 : 1.0, apply);
    panelFade_ = std::make_unique<IslandFade>(this, 0.0, apply);
    earsFade_ = std::make_unique<IslandFade>(this, 1.0, apply);
    slideFade_ = std::make_unique<IslandFade>(this, 1.0, apply);
    hintFade_ = std::make_unique<IslandFade>(this, 0.0, apply);
    cardFade_ = std::make_unique<IslandFade>(this, 0.0, apply);

    // Without a painter from the caller, the view supplies its own and keeps a CompanionView
    // behind it. companionView_ therefore stays null when the caller paints, which is why other
    // methods test it.
    if (!sources_.paintCompanion) {
        companionView_ = std::make_unique<CompanionView>(sources_.frameClock, [this] { repaintEar(); });
        companionView_->setInSight(false);
        sources_.paintCompanion = [this](QPainter& painter, Companion companion, const QColor& tone, const QRectF& box,
                                      bool isLive) {
            // Already being painted: no second repaint from within the paint.
            paintingEar_ = true;
            companionView_->show(companion, tone, isLive, box.width(), options_);
            paintingEar_ = false;
            companionView_->paint(painter, box);
        };
    }

    // Must come before the children are made: the controls and the bars are constructed from
    // *display_.
    readSources();

    closedRow_ = new IslandAccessibleElement(this);
    closedRow_->setObjectName(QStringLiteral("closedRow"));

    panel_ = new PaintedLayer(this, [this](QPainter& painter) { paintPanelText(painter); });
    panel_->setObjectName(QStringLiteral("openPanel"));
    timeElement_ = new IslandAccessibleElement(panel_);
    controls_ = new TimerControls(*display_, false, [this](const AppCommand& command) {
        if (actions_.perform)
            actions_.perform(command);
    }, panel_);
    bars_ = new RoundBars(*display_, panel_);
    more_ = new SymbolButton("ellipsis.circle", TextStyles::Style::title3, localized("More"), [this] {
        if (actions_.showMenu)
            actions_.showMenu();
    }, panel_);
    more_->setObjectName(QStringLiteral("more"));
    opacityOf(panel_)->setOpacity(0);
    panel_->hide();

    // Has to be set before the first refresh(), because armRedraw() starts its wait on this
    // schedule.
    if (!sources_.schedule)
        sources_.schedule = mainThreadSchedule();
    // Asked while nothing redraws, the screen reader still hears the time now.
    closedRow_->setValueSource([this] {
        const TimerDisplay now = currentDisplay();
        return accessibleValueOf(now);
    });
    timeElement_->setValueSource([this] { return currentDisplay().spokenTime; });

    connect(&state_, &IslandState::changed, this, &IslandView::refresh);
    if (sources_.breadcrumb)
        connect(sources_.breadcrumb, &Breadcrumb::changed, this, &IslandView::refresh);

    refresh();
    // Jumps the fades started by the first refresh() to their ends, so the island appears in its
    // present state instead of animating into it.
    finishAnimations();
}

IslandView::~IslandView() = default;

// Builds a new display from the engine at the moment of the call, leaving display_ untouched. The
// engine source is required; the day's progress and the reminder words may be absent, giving a
// default progress and a null pointer.
TimerDisplay IslandView::currentDisplay() const
{
    const FocusEngine& engine = sources_.engine();
    const DayProgress day = sources_.dayProgress ? sources_.dayProgress() : DayProgress {};
    const ReminderWords* words = sources_.reminderWords ? sources_.reminderWords() : nullptr;
    return TimerDisplay(engine, day.done, day.target, words);
}

// Takes one snapshot of the sources for the layout and painting that follow. An optional source
// that is not set gives its default, such as a black look or no companion.
void IslandView::readSources()
{
    display_ = std::make_unique<TimerDisplay>(currentDisplay());
    options_ = sources_.displayOptions ? sources_.displayOptions() : DisplayOptions {};
    look_ = sources_.panelLook ? sources_.panelLook() : PanelLook::black;
    pillHiding_ = sources_.pillHiding ? sources_.pillHiding() : PillHiding::show;
    companion_ = sources_.companion ? sources_.companion() : std::nullopt;
    hidesEars_ = sources_.hidesEars && sources_.hidesEars();
}

// The order matters: the fades and visibility tests read the members filled by readSources(), and
// the note cards must exist before layoutChildren() can place them. Repeated calls are expected,
// since each changed() signal leads here.
void IslandView::refresh()
{
    readSources();
    followState();

    controls_->setDisplay(*display_);
    controls_->setDisplayOptions(options_);
    bars_->setDisplay(*display_);
    bars_->setDisplayOptions(options_);
    bars_->setFill(toneColor());
    bars_->setTrack(QColor::fromRgbF(1, 1, 1, options_.increaseContrast ? 0.38f : 0.14f));
    bars_->setVisible(showsRoundBars());
    more_->setDisplayOptions(options_);
    more_->setForeground(options_.increaseContrast ? kPrimary : kSecondary);

    closedRow_->setTexts(QStringLiteral("Quillet"), accessibleValue());
    // The closed row's element goes away while the island is open, so a screen reader does not
    // find the time twice.
    closedRow_->setVisible(!state_.isOpen());
    timeElement_->setTexts(display_->label, display_->spokenTime);

    updateNoteLayer();
    layoutChildren();
    applyOpacities();
    armRedraw();
    followCompanion();
    update();
}

void IslandView::followCompanion()
{
    if (!companionView_)
        return;
    const bool inSight = companionInSight();
    // companionInSight() implies that companion_ holds a value, so it can be dereferenced here.
    if (inSight)
        companionView_->show(*companion_, toneColor(), companionIsLive(), kCompanionSize, options_);
    companionView_->setInSight(inSight);
}

void IslandView::repaintEar()
{
    // Showing the companion from within a paint can ask for a repaint, which would schedule
    // another paint for the frame already being drawn.
    if (paintingEar_)
        return;
    // Only the ear, where it was last drawn: the backdrop and the time stay as they are.
    update(earOnScreen_.isNull() ? leftEarRect().translated(0, -slideOffset()).toAlignedRect().adjusted(-1, -1, 1, 1)
                                 : earOnScreen_);
}

void IslandView::followState()
{
    const bool open = state_.isOpen();
    // Fades start on a change of isOpen, not on each refresh, so the many refreshes of an opening
    // island do not restart them. The row leaves at once on opening and returns after a delay on
    // closing.
    if (open != lastOpen_) {
        lastOpen_ = open;
        rowFade_->to(open ? 0 : 1, kRowFadeMs, open ? 0 : kRowReturnDelayMs, QEasingCurve::InOutQuad);
    }
    const bool panel = showsOpenPanel();
    if (panel != lastPanel_) {
        lastPanel_ = panel;
        // The panel is shown before its fade in, so that there is something to fade. On the way
        // out it stays shown until applyOpacities() finds the fade at zero.
        if (panel) {
            panel_->show();
            panel_->raise();
            panelFade_->to(1, kPanelFadeInMs, kPanelFadeInDelayMs, QEasingCurve::InOutQuad);
        } else {
            panelFade_->to(0, kPanelFadeOutMs, 0, QEasingCurve::InOutQuad);
        }
    }
    // Clicks and the screen reader reach the panel only while it is meant to show.
    panel_->setAttribute(Qt::WA_TransparentForMouseEvents, !panel);

    earsFade_->to(earsOpacity(), kEarsFadeMs, 0, QEasingCurve::OutQuad);

    // The state stores the hidden amount as given, so it is bounded here before the opacities are
    // derived from it.
    const double hidden = std::clamp(state_.hiddenAmount(), 0.0, 1.0);
    const AutoHideSlide slide {hidden, bodyHeight(), options_.reduceMotion};
    // With reduced motion the slide's opacity gets a timed fade of its own. Otherwise the hidden
    // amount is taken to be moving already, and the opacity follows it directly.
    if (options_.reduceMotion)
        slideFade_->to(slide.opacity(), kSlideFadeMs, 0, QEasingCurve::OutQuad);
    else
        slideFade_->set(slide.opacity());

    // The hint stays out until the island is half hidden, then rises twice as fast: a hidden
    // amount of 0.5 gives 0, 0.75 gives 0.5 and 1 gives 1.
    const double hint = showsHintLine() ? std::max((hidden - 0.5) * 2, 0.0) : 0.0;
    if (options_.reduceMotion)
        hintFade_->to(hint, kSlideFadeMs, 0, QEasingCurve::OutQuad);
    else
        hintFade_->set(hint);
}

void IslandView::finishAnimations()
{
    for (IslandFade* fade : {rowFade_.get(), panelFade_.get(), earsFade_.get(), slideFade_.get(), hintFade_.get(),
             cardFade_.get()})
        fade->finish();
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->property("leaving").toBool())
            delete widget;
    }
    applyOpacities();
    update();
}

// A closed island counts as showing the timer whatever content is stored, so the note cards leave
// as soon as isOpen turns false.
IslandContent IslandView::noteContent() const { return state_.isOpen() ? state_.content() : IslandContent::timer; }

// Brings at most one ask card and one show-back card in line with the content. Cards no longer
// wanted are sent off first, then a wanted card is created or, if already there, updated in place,
// which spares it a new fade.
void IslandView::updateNoteLayer()
{
    Breadcrumb* note = sources_.breadcrumb;
    const IslandContent content = noteContent();
    const FocusEngine& engine = sources_.engine();

    const auto leave = [this](QWidget* card) {
        if (!card)
            return;
        // The card fades out on its own and is gone afterwards.
        card->setProperty("leaving", true);
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        // No start value is set, so the fade begins at the card's present opacity, even when the
        // card was still arriving. The animation is a child of the card and cannot outlive it.
        auto* fade = new QPropertyAnimation(opacityOf(card), "opacity", card);
        fade->setEndValue(0.0);
        fade->setDuration(120);
        fade->setEasingCurve(QEasingCurve::InOutQuad);
        connect(fade, &QAbstractAnimation::finished, card, &QObject::deleteLater);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    };
    const auto arrive = [this](QWidget* card) {
        // Opacity goes to zero before show(), or the card could flash at full strength.
        opacityOf(card)->setOpacity(0);
        card->show();
        card->raise();
        cardFade_->set(0);
        // The 120 ms delay equals the time a leaving card takes to fade, so the new card starts to
        // appear when the old one is gone.
        cardFade_->to(1, 180, 120, QEasingCurve::InOutQuad);
    };

    // Checks both the breadcrumb and its round, because both are dereferenced when the card is
    // made or updated.
    const bool wantsAsk = content == IslandContent::ask && note && note->askedRound();
    std::optional<SessionRecord> back;
    // A record without a note counts as nothing to show, which makes reading *back->note valid
    // further down.
    if (content == IslandContent::showBack && note && note->shownBack() && note->shownBack()->note)
        back = note->shownBack();

    if (!wantsAsk && ask_) {
        leave(ask_);
        // The card deletes itself after its fade, so the pointer is cleared now; later layouts and
        // opacities then leave it alone.
        ask_ = nullptr;
    }
    if (!back && showBack_) {
        leave(showBack_);
        showBack_ = nullptr;
    }
    if (wantsAsk) {
        if (!ask_) {
            ask_ = new BreadcrumbAskView(*note, *note->askedRound(), engine, *display_, contentInset(), [this](const AppCommand& c) {
                if (actions_.perform)
                    actions_.perform(c);
            }, this);
            arrive(ask_);
        } else {
            ask_->setRound(*note->askedRound());
            ask_->setTimer(engine, *display_);
            ask_->setSide(contentInset());
        }
        ask_->setDisplayOptions(options_);
    }
    if (back) {
        const QString text = QString::fromStdString(*back->note);
        if (!showBack_) {
            showBack_ = new BreadcrumbShowBackView(back->round, text, display_->tone, contentInset(), this);
            arrive(showBack_);
        } else {
            showBack_->setNote(back->round, text);
            showBack_->setTone(display_->tone);
            showBack_->setSide(contentInset());
        }
    }
}

void IslandView::layoutChildren()
{
    const double h = bodyHeight();
    // Children move up by the same offset that paintEvent() applies to the painter, which keeps
    // them on the sliding island.
    const double dy = -slideOffset();
    const auto place = [](QWidget* w, const QRectF& r) { w->setGeometry(r.toAlignedRect()); };

    const QRectF row = closedRowRect().translated(0, dy);
    place(closedRow_, row);

    const QRectF panel = openPanelRect().translated(0, dy);
    place(panel_, panel);
    const double W = panel.width();
    const double H = panel.height();
    const double inset = contentInset();

    const QFontMetricsF label(labelFont());
    const QFontMetricsF time(timeFont());
    const double textHeight = label.height() + kTextSpacing + time.height();
    const double textWidth = std::max(label.horizontalAdvance(display_->label), time.horizontalAdvance(display_->time));
    const QSizeF controls = controls_->sizeHint();
    const double rowHeight = std::max(textHeight, controls.height());
    const double barsHeight = showsRoundBars() ? bars_->sizeHint().height() : 0;
    // Centring example: with h at 32, a panel height of 160 and a column of 60, the column starts
    // at 32 + (128 - 60) / 2 = 66.
    const double column = rowHeight + (showsRoundBars() ? kPanelSpacing + barsHeight : 0);
    // The column sits in the middle of the area below the notch.
    const double top = h + (H - h - column) / 2;
    // From here the rectangles are relative to panel_, whose own geometry already carries the
    // slide, so dy is not added again.
    place(timeElement_, QRectF(inset, top + (rowHeight - textHeight) / 2, std::ceil(textWidth), textHeight));
    place(controls_, QRectF(W - inset - controls.width(), top + (rowHeight - controls.height()) / 2, controls.width(),
                          controls.height()));
    if (showsRoundBars())
        place(bars_, QRectF(inset, top + rowHeight + kPanelSpacing, W - 2 * inset, barsHeight));
    const QSizeF more = more_->sizeHint();
    place(more_, QRectF(W - inset - more.width(), (h - more.height()) / 2, more.width(), more.height()));

    const double midX = QRectF(rect()).center().x();
    if (showBack_)
        place(showBack_, QRectF(midX - W / 2, h + dy, W, H - h));
    if (ask_) {
        // The ask card takes its full open size from the geometry, not from the current openness,
        // so its contents do not reflow while the island grows.
        const NotchGeometry::Size asking = state_.geometry().openSize(IslandContent::ask);
        place(ask_, QRectF(midX - asking.width / 2, h + dy, asking.width, asking.height - h));
    }
}

void IslandView::applyOpacities()
{
    const double slide = slideFade_->value();
    opacityOf(panel_)->setOpacity(panelFade_->value() * slide);
    // A fade value of zero alone does not mean the panel is done: it is also zero during the delay
    // before fading in. lastPanel_ tells the two apart.
    if (!lastPanel_ && panelFade_->value() <= 0)
        panel_->hide();
    for (QWidget* card : {static_cast<QWidget*>(ask_), static_cast<QWidget*>(showBack_)})
        if (card)
            opacityOf(card)->setOpacity(cardFade_->value() * slide);
}

// Tells whether a ticking time can be seen at all; if not, no wake-up is armed. A fully hidden
// island, an open one showing a note back, and ears that are off or have no room all count as not
// showing it.
bool IslandView::showsSeconds() const
{
    if (!isVisible() || state_.hiddenAmount() >= 1)
        return false;
    if (state_.isOpen())
        return state_.content() != IslandContent::showBack;
    // Without room beside a notch, the time would sit under the camera.
    return earsOpacity() > 0 && (isPill() || sideWidth() > 0);
}

std::optional<int> IslandView::nextRedrawMilliseconds() const
{
    if (!showsSeconds())
        return std::nullopt;
    const FocusEngine& engine = sources_.engine();
    const CountdownSchedule schedule = CountdownSchedule::following(engine);
    // Without an anchor the schedule has nothing to count from, so no redraw is planned until a
    // refresh asks again.
    if (!schedule.anchor)
        return std::nullopt;
    const WallDate now = engine.clock()->date();
    auto entries = schedule.entries(now);
    auto it = entries.begin();
    ++it; // the first entry is now itself
    // Rounded up so that the wake-up does not fall before the change: 0.4002 s becomes 401 ms. The
    // lower bound of 0 covers an entry that is already past.
    return std::max(0, static_cast<int>(std::ceil((*it).secondsSince(now) * 1000)));
}

void IslandView::armRedraw()
{
    const auto ms = nextRedrawMilliseconds();
    if (!ms) {
        redraw_.cancel();
        return;
    }
    // A wait once started wakes the thread even when called off, so one
    // already due then is kept (refreshes come in bursts while animating).
    const Duration due = sources_.engine().clock()->now() + Duration::milliseconds(*ms);
    // Absolute distance between the two due times, taken in the order that keeps it from going
    // negative. Less than a millisecond apart is treated as the same wake-up, as rounding to whole
    // milliseconds shifts the result slightly between calls.
    const Duration gap = due > redrawDue_ ? due - redrawDue_ : redrawDue_ - due;
    if (redraw_.pending() && gap < Duration::milliseconds(1))
        return;
    redraw_.cancel();
    redrawDue_ = due;
    // A little late is fine: the redraw falls 50 ms after the second changed.
    redraw_ = Task::start(sources_.schedule, Duration::milliseconds(*ms), Duration::milliseconds(20),
        [self = QPointer<IslandView>(this)] {
            if (self)
                self->tick();
        });
}

void IslandView::tick()
{
    TimerDisplay next = currentDisplay();
    // A copy of the new display with the fields that move with time put back to their old values.
    // If it still equals the old display, nothing but those fields changed. Segments are put back
    // only when their number is unchanged, as another number of bars needs a new layout.
    TimerDisplay timeAside = next;
    timeAside.time = display_->time;
    timeAside.spokenTime = display_->spokenTime;
    timeAside.progress = display_->progress;
    timeAside.iconProgress = display_->iconProgress;
    if (next.segments.size() == display_->segments.size())
        timeAside.segments = display_->segments;
    // Anything else moved (or the clock text changed its length, which moves
    // the pill's ears): the whole island is drawn again.
    if (!(timeAside == *display_) || next.time.size() != display_->time.size() || noteContent() != IslandContent::timer) {
        refresh();
        return;
    }
    // Only the time moved on: repaint just where it shows, not the backdrop
    // around it, which is the costly part to draw.
    *display_ = std::move(next);
    bars_->setDisplay(*display_);
    closedRow_->setTexts(QStringLiteral("Quillet"), accessibleValue());
    timeElement_->setTexts(display_->label, display_->spokenTime);
    // The extra pixels to the right cover the text rectangle, which paintPanelText() makes one
    // wider than the element.
    if (showsOpenPanel())
        panel_->update(timeElement_->geometry().adjusted(-1, -1, 2, 1));
    else
        update(endMarkRect().translated(0, -slideOffset()).adjusted(-1, -1, 1, 1).toAlignedRect());
    // Each tick arms the next one, which keeps the time running without a repeating timer.
    armRedraw();
}

// Lengths and places.

double IslandView::sideWidth() const
{
    const double h = bodyHeight();
    // Room for one ear beside the notch body, without the flare. A closed width of 300, a body of
    // 200 and a flare of 6 leave 50 - 6 = 44; a closed island barely wider than its notch gives 0,
    // not a negative width.
    return std::max((state_.closedWidth() - state_.geometry().bodySize.width) / 2 - NotchGeometry::kFlareFactor * h, 0.0);
}

// Grows with the body height: a height of 32 gives 14.4 + 20 = 34.4.
double IslandView::contentInset() const { return 0.45 * bodyHeight() + 20; }

QRectF IslandView::islandFrame() const { return IslandShape(state_).geometry(rect()).frame; }

// Built from the closed width, not the current openness, so the row holds its place while the
// island opens around it. A pill uses its whole width; beside a notch the row spans the body and
// both ears but stops short of the flares.
QRectF IslandView::closedRowRect() const
{
    const double h = bodyHeight();
    const double midX = QRectF(rect()).center().x();
    if (isPill()) {
        const double width = std::max(state_.closedWidth(), state_.geometry().bodySize.width);
        return {midX - width / 2, 0, width, h};
    }
    const double body = state_.geometry().bodySize.width;
    const double side = sideWidth();
    return {midX - body / 2 - side, 0, 2 * side + body, h};
}

// Uses the timer's full open size at any openness, so the panel is laid out once in its final
// place instead of moving as the island grows.
QRectF IslandView::openPanelRect() const
{
    const NotchGeometry::Size size = state_.geometry().openSize(IslandContent::timer);
    return {QRectF(rect()).center().x() - size.width / 2, 0, size.width, size.height};
}

QRectF IslandView::leftEarRect() const
{
    const double h = bodyHeight();
    const double side = leftEarShowsCompanion() ? kCompanionSize : glyphSide(PhaseGlyph::of(*display_).font);
    const QRectF row = closedRowRect();
    // In a pill the mark and the text are centred as one group. A mark of 16, a gap of 4 and a
    // text of 40 make 60, so the mark starts 30 left of the centre.
    if (isPill()) {
        const double text = std::ceil(QFontMetricsF(endMarkFont()).horizontalAdvance(endMarkText()));
        const double width = side + kPillSpacing + text;
        return {row.center().x() - width / 2, (h - side) / 2, side, side};
    }
    return {row.left() + kEarPadding, (h - side) / 2, side, side};
}

QRectF IslandView::endMarkRect() const
{
    const double h = bodyHeight();
    const QFontMetricsF metrics(endMarkFont());
    const double text = std::ceil(metrics.horizontalAdvance(endMarkText()));
    const double height = metrics.height();
    // The pill's text hangs on the right edge of the mark, so both must measure the same
    // endMarkText(); beside a notch it is set against the row's right end instead.
    if (isPill()) {
        const QRectF ear = leftEarRect();
        return {ear.right() + kPillSpacing, (h - height) / 2, text, height};
    }
    const QRectF row = closedRowRect();
    return {row.right() - kEarPadding - text, (h - height) / 2, text, height};
}

// What the ears show.

bool IslandView::leftEarShowsCompanion() const
{
    return companion_ && sources_.paintCompanion && !display_->isPaused && display_->look == TimerDisplay::Look::running;
}

// A pill ignores the display's wish for no ears, as earsOpacity() does, so the companion there
// stays live while the pill is closed and its ears are not hidden.
bool IslandView::companionIsLive() const
{
    if (isPill())
        return !hidesEars_ && !state_.isOpen();
    return !state_.isOpen() && display_->ears != TimerDisplay::Ears::none && !hidesEars_;
}

bool IslandView::companionInSight() const
{
    return isVisible() && leftEarShowsCompanion() && earsOpacity() > 0 && state_.hiddenAmount() < 1;
}

std::string_view IslandView::leftEarSymbol() const
{
    return leftEarShowsCompanion() ? std::string_view {} : PhaseGlyph::of(*display_).symbol;
}

QString IslandView::endMarkText() const
{
    switch (display_->look) {
    case TimerDisplay::Look::running:
        return display_->time;
    case TimerDisplay::Look::focusDone:
        return QStringLiteral("00:00");
    case TimerDisplay::Look::ready:
        // With three rounds done of a target of eight, the mark reads 3/8.
        return QStringLiteral("%1/%2").arg(display_->day.done).arg(display_->day.target);
    }
    return display_->time;
}

double IslandView::endMarkOpacity() const
{
    if (!display_->isPaused)
        return 1;
    return options_.increaseContrast ? kPausedEndMarkOpacityContrast : kPausedEndMarkOpacity;
}

// The value the ears are heading for, not the one on screen: earsFade_ moves towards it.
// Visibility tests use this target, so they change at once while the fade is still running.
double IslandView::earsOpacity() const
{
    if (hidesEars_)
        return 0;
    // A pill shows its ears whatever the display asks for.
    if (!isPill() && display_->ears == TimerDisplay::Ears::none)
        return 0;
    return 1;
}

QString IslandView::accessibleValue() const { return accessibleValueOf(*display_); }

// Takes the display as an argument so that it serves both the stored one and the new one built
// when a screen reader asks.
QString IslandView::accessibleValueOf(const TimerDisplay& display)
{
    switch (display.look) {
    case TimerDisplay::Look::running:
        return display.label + QStringLiteral(", ") + display.spokenTime;
    case TimerDisplay::Look::focusDone:
        return display.label;
    case TimerDisplay::Look::ready:
        return display.label + QStringLiteral(", ") + display.dayText();
    }
    return display.label;
}

bool IslandView::showsOpenPanel() const { return state_.isOpen() && state_.content() == IslandContent::timer; }

bool IslandView::showsRoundBars() const { return !display_->segments.empty(); }

bool IslandView::showsHintLine() const { return isPill() && pillHiding_ == PillHiding::hint; }

double IslandView::hintOpacity() const { return hintFade_->value(); }

// Read straight from the state with no fade between. Layout, painting and partial repaints all
// take it from here, and a differing offset would leave repaints beside the moved content.
double IslandView::slideOffset() const
{
    return AutoHideSlide {state_.hiddenAmount(), bodyHeight(), options_.reduceMotion}.offset();
}

double IslandView::slideOpacity() const { return slideFade_->value(); }

QWidget* IslandView::closedRowElement() const { return closedRow_; }

QWidget* IslandView::timeElement() const { return timeElement_; }

QString IslandView::accessibleText(QWidget* element, bool value)
{
    // The interface can be null for an object without accessibility support; the text is then
    // empty.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(element);
    return face ? face->text(value ? QAccessible::Value : QAccessible::Name) : QString();
}

QColor IslandView::toneColor() const { return colorOf(TimerDisplay::color(display_->tone)); }

// Painting.

void IslandView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size moves places but changes no source, so a layout is enough and a full refresh is
    // spared.
    layoutChildren();
}

void IslandView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The time may have moved on while out of sight.
    refresh();
}

void IslandView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // No wake-ups are needed out of sight. The refresh in showEvent() arms a new one and brings
    // the companion back.
    redraw_.cancel();
    if (companionView_)
        companionView_->setInSight(false);
}

void IslandView::paintEvent(QPaintEvent* event)
{
    // A companion's frame repaints its ear alone: the time beside it needs no new layout.
    earOnly_ = !earOnScreen_.isNull() && earOnScreen_.contains(event->rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Slide opacity and offset apply to the backdrop and the row alone. They are undone before the
    // hint is drawn, which has to stay in place while the island slides away.
    painter.save();
    painter.setOpacity(slideOpacity());
    painter.translate(0, -slideOffset());
    IslandBackdrop backdrop;
    backdrop.shape = IslandShape(state_);
    backdrop.look = look_;
    backdrop.openness = state_.openness();
    backdrop.openHeight = state_.openSize().height;
    backdrop.isPill = isPill();
    backdrop.options = options_;
    // Painted for an ear-only repaint too, because the companion's new frame needs the background
    // beneath it drawn afresh.
    backdrop.paint(painter, rect());
    paintClosedRow(painter);
    painter.restore();

    paintHint(painter);
}

// Besides drawing the ears, records where a companion landed on screen. repaintEar() asks for that
// rectangle, and paintEvent() compares against it to recognise a repaint of the ear alone; a null
// rectangle means no companion was drawn.
void IslandView::paintClosedRow(QPainter& painter) const
{
    const double opacity = rowFade_->value() * earsFade_->value();
    if (opacity <= 0) {
        earOnScreen_ = {};
        return;
    }
    painter.save();
    // Multiplied into the painter's opacity, which already holds the slide's, so both fades
    // combine: 0.5 on 0.5 gives 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setClipRect(closedRowRect());
    const QColor tone = toneColor();

    const QRectF ear = leftEarRect();
    if (leftEarShowsCompanion()) {
        sources_.paintCompanion(painter, *companion_, tone, ear, companionIsLive());
        // Mapped through the painter's transform because the ear was drawn shifted by the slide,
        // while paint events arrive in widget coordinates. The extra pixel takes in smoothed
        // edges.
        earOnScreen_ = painter.transform().mapRect(ear).toAlignedRect().adjusted(-1, -1, 1, 1);
    } else {
        earOnScreen_ = {};
        SymbolPainter::paint(painter, leftEarSymbol(), ear, tone);
    }
    // The time lies outside the area being repainted, so measuring and drawing it would be wasted
    // work.
    if (earOnly_) {
        painter.restore();
        return;
    }

    // Applied after the ear is drawn, so pausing dims the time and leaves the glyph at full
    // strength.
    painter.setOpacity(painter.opacity() * endMarkOpacity());
    painter.setFont(endMarkFont());
    painter.setPen(tone);
    painter.drawText(endMarkRect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, endMarkText());
    painter.restore();
}

void IslandView::paintPanelText(QPainter& painter) const
{
    // The text follows the rectangle that layoutChildren() gave the time element, in the panel's
    // coordinates. The fonts and spacing here must match the ones measured there, or the lines no
    // longer fit.
    const QRectF area = timeElement_->geometry();
    const QFontMetricsF label(labelFont());
    painter.setFont(labelFont());
    painter.setPen(options_.increaseContrast ? kPrimary : kSecondary);
    painter.drawText(QRectF(area.left(), area.top(), area.width() + 1, label.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, display_->label);
    painter.setFont(timeFont());
    painter.setPen(kPrimary);
    painter.drawText(QRectF(area.left(), area.top() + label.height() + kTextSpacing, area.width() + 1,
                         QFontMetricsF(timeFont()).height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, display_->time);
}

void IslandView::paintHint(QPainter& painter) const
{
    const double opacity = hintOpacity();
    if (!showsHintLine() || opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(opacity);
    const QRectF capsule(QRectF(rect()).center().x() - kHintWidth / 2, kHintTop, kHintWidth, kHintHeight);
    const bool strong = options_.reduceTransparency || options_.increaseContrast;
    QPainterPath path;
    path.addRoundedRect(capsule, kHintHeight / 2, kHintHeight / 2);
    painter.fillPath(path, QColor::fromRgbF(1, 1, 1, strong ? 1.0f : 0.55f));
    // The border lies inside the capsule's edge.
    QPainterPath inner;
    // Inset by half the 0.5 pen, so the stroke's outer edge meets the capsule's edge; the corner
    // radius shrinks by the same 0.25 to stay concentric.
    inner.addRoundedRect(capsule.adjusted(0.25, 0.25, -0.25, -0.25), kHintHeight / 2 - 0.25, kHintHeight / 2 - 0.25);
    painter.strokePath(inner, QPen(QColor::fromRgbF(0, 0, 0, 0.25f), 0.5));
    painter.restore();
}

} // namespace quillet
