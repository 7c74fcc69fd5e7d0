// The content of one island panel. Closed, it is the black notch shape with
// two ears beside the camera: the phase symbol (or the companion) on the
// left, the time on the right. Open, it cross-fades to the timer panel:
// label, large time, the timer controls, the round bars and a "More"
// button; after a focus round the open island shows the note's question or
// the last note instead. Without a notch the same view draws the pill, which
// can slide out of sight and leave a thin hint line.
//
// The view keeps no state of its own: it reads the island's state and its
// sources, rebuilds the timer display on every change it hears of and on
// each tick of the countdown schedule. It follows that schedule only while
// it shows a running countdown's seconds: shown, not slid out of sight, with
// the time in its ears or on the open panel. Otherwise nothing wakes it; the
// changes that bring the time back into view (the state, showing the
// window, the sources) redraw it anyway. The composition root calls
// refresh() when a source it cannot observe here (preferences,
// accessibility options, the notch drawings' model) changes.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/app_command.h"
#include "core/companion.h"
#include "core/display_options.h"
#include "core/focus_engine.h"
#include "core/screen_effect.h"
#include "core/task.h"
#include "notch/island_backdrop.h"
#include "notch/island_state.h"
#include "timer/day_progress.h"
#include "timer/reminder_words.h"
#include "timer/timer_display.h"

class QAbstractButton;

namespace quillet {

class Breadcrumb;
class BreadcrumbAskView;
class CompanionView;
class BreadcrumbShowBackView;
class IslandAccessibleElement;
class IslandFade;
class NotchFrameClock;
class RoundBars;
class SymbolButton;
class TimerControls;

// What the island's buttons do; both are supplied by the notch controller.
struct IslandActions {
    std::function<void(const AppCommand&)> perform;
    std::function<void()> showMenu;
};

class IslandView : public QWidget {
    Q_OBJECT

public:
    // Only `engine` is required; a missing source reads as its default.
    struct Sources {
        std::function<const FocusEngine&()> engine;
        std::function<DayProgress()> dayProgress;
        // Given in the break-reminder mode only.
        std::function<const ReminderWords*()> reminderWords;
        std::function<PanelLook()> panelLook;
        std::function<PillHiding()> pillHiding;
        std::function<DisplayOptions()> displayOptions;
        std::function<std::optional<Companion>()> companion;
        std::function<bool()> hidesEars;
        Breadcrumb* breadcrumb = nullptr;
        // Draws the companion in the left ear; without it the island's own
        // companion view draws it, on `frameClock`.
        std::function<void(QPainter&, Companion, const QColor& tone, const QRectF& box, bool isLive)> paintCompanion;
        // The program's one frame clock, which steps the companion; without
        // it the companion stands still at the frame of each paint.
        NotchFrameClock* frameClock = nullptr;
        // Runs the countdown's redraws; the main thread's when empty.
        Schedule schedule;
    };

    // Cross-fade timings, milliseconds.
    static constexpr int kRowFadeMs = 120;
    static constexpr int kRowReturnDelayMs = 140;
    static constexpr int kPanelFadeInMs = 180;
    static constexpr int kPanelFadeInDelayMs = 120;
    static constexpr int kPanelFadeOutMs = 120;
    static constexpr int kEarsFadeMs = 200;
    static constexpr int kSlideFadeMs = 200;
    static constexpr double kEarPadding = 8;
    static constexpr double kPillSpacing = 8;
    static constexpr double kPanelSpacing = 16;
    static constexpr double kTextSpacing = 2;
    static constexpr double kPausedEndMarkOpacity = 0.6;
    static constexpr double kPausedEndMarkOpacityContrast = 0.85;
    static constexpr double kHintWidth = 64;
    static constexpr double kHintHeight = 4;
    static constexpr double kHintTop = 4;

    IslandView(IslandState& state, Sources sources, IslandActions actions, QWidget* parent = nullptr);
    ~IslandView() override;

    // Reads every source again and redraws.
    void refresh();
    // Jumps every running fade to its end (for a picture of the final look).
    void finishAnimations();

    const TimerDisplay& display() const { return *display_; }
    const DisplayOptions& displayOptions() const { return options_; }

    // h: the notch body height.
    double sideWidth() const;
    double contentInset() const;
    // Where things sit now, in this view, before the slide.
    QRectF islandFrame() const;
    QRectF closedRowRect() const;
    QRectF openPanelRect() const;
    QRectF leftEarRect() const;
    QRectF endMarkRect() const;

    // The left ear: the companion when one is chosen and a focus or break
    // runs unpaused, otherwise the phase symbol.
    bool leftEarShowsCompanion() const;
    bool companionIsLive() const;
    // The companion can be seen: the island shows, not slid away, the ear on it.
    bool companionInSight() const;
    // The island's own companion view; none when the owner paints the companion.
    const CompanionView* companionView() const { return companionView_.get(); }
    std::string_view leftEarSymbol() const;
    QString endMarkText() const;
    double endMarkOpacity() const;
    // The closed row's settled opacity from the ears alone (0 when hidden).
    double earsOpacity() const;
    // The closed row's value for the screen reader.
    QString accessibleValue() const;

    // The open panel shows (the island is open on the timer).
    bool showsOpenPanel() const;
    bool showsRoundBars() const;
    bool showsHintLine() const;
    double hintOpacity() const;
    // Upwards offset of the sliding pill, points; 0 with reduce motion.
    double slideOffset() const;
    // Opacity of the whole island while hidden with reduce motion (1 otherwise).
    double slideOpacity() const;

    // Whether the island shows seconds that change: the time in its ears or
    // on the open panel (or the note's question) is in sight.
    bool showsSeconds() const;
    // Milliseconds until the next redraw of the countdown; none while
    // nothing runs or no second is in sight.
    std::optional<int> nextRedrawMilliseconds() const;
    bool redrawArmed() const { return redraw_.pending(); }

    QWidget* closedRowElement() const;
    QWidget* openPanel() const { return panel_; }
    QWidget* timeElement() const;
    TimerControls* controls() const { return controls_; }
    RoundBars* roundBars() const { return bars_; }
    SymbolButton* moreButton() const { return more_; }
    BreadcrumbAskView* askView() const { return ask_; }
    BreadcrumbShowBackView* showBackView() const { return showBack_; }

    // Labels and values of the island's screen-reader elements.
    static QString accessibleText(QWidget* element, bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double bodyHeight() const { return state_.geometry().bodySize.height; }
    bool isPill() const { return state_.geometry().kind == NotchGeometry::Kind::pill; }
    IslandContent noteContent() const;
    TimerDisplay currentDisplay() const;
    static QString accessibleValueOf(const TimerDisplay& display);
    void readSources();
    void followState();
    void updateNoteLayer();
    void layoutChildren();
    void applyOpacities();
    void armRedraw();
    void tick();
    void paintClosedRow(QPainter& painter) const;
    void paintPanelText(QPainter& painter) const;
    void paintHint(QPainter& painter) const;
    void followCompanion();
    void repaintEar();
    QColor toneColor() const;

    IslandState& state_;
    Sources sources_;
    IslandActions actions_;
    std::unique_ptr<TimerDisplay> display_;
    DisplayOptions options_;
    PanelLook look_ = PanelLook::black;
    PillHiding pillHiding_ = PillHiding::show;
    std::optional<Companion> companion_;
    bool hidesEars_ = false;

    std::unique_ptr<IslandFade> rowFade_;
    std::unique_ptr<IslandFade> panelFade_;
    std::unique_ptr<IslandFade> earsFade_;
    std::unique_ptr<IslandFade> slideFade_;
    std::unique_ptr<IslandFade> hintFade_;
    std::unique_ptr<IslandFade> cardFade_;
    bool lastOpen_ = false;
    bool lastPanel_ = false;

    IslandAccessibleElement* closedRow_ = nullptr;
    QWidget* panel_ = nullptr;
    IslandAccessibleElement* timeElement_ = nullptr;
    TimerControls* controls_ = nullptr;
    RoundBars* bars_ = nullptr;
    SymbolButton* more_ = nullptr;
    BreadcrumbAskView* ask_ = nullptr;
    BreadcrumbShowBackView* showBack_ = nullptr;
    Task redraw_;
    Duration redrawDue_;
    std::unique_ptr<CompanionView> companionView_;
    bool paintingEar_ = false;
    // Where the companion was last drawn, in this view, and whether the
    // paint under way covers no more than that.
    mutable QRect earOnScreen_;
    bool earOnly_ = false;
};

} // namespace quillet
