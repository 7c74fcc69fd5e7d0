/*
 * Translates between the port, which speaks in plain data and window indexes, and the window
 * objects held by screens_. putUp packs the controller's callbacks into a function that wires a
 * window handed to it. Later calls find their window by its position in screens_.windows(), read
 * afresh each time, so an index means something only until that list changes. A watch is
 * independent of screens_: it owns its connections and ends when its holder destroys it.
 */
#include "cover/break_cover_screens_adapter.h"

#include <QGuiApplication>
#include <QScreen>

#include "cover/break_cover_preview_words_view.h"
#include "cover/break_cover_window.h"

namespace quillet {

namespace {

// Screens that come or go, and a change of any screen's place or size.
class ScreensWatch final : public BreakCoverScreensPort::Watch {
public:
    explicit ScreensWatch(std::function<void()> onChange) : onChange_(std::move(onChange))
    {
        // Without an application object nothing gets connected, and this watch stays silent for
        // good.
        if (!qGuiApp)
            return;
        // Screens already attached send no screenAdded, so they are followed here.
        for (QScreen* screen : QGuiApplication::screens())
            follow(screen);
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &context_, [this](QScreen* screen) {
            follow(screen);
            onChange_();
        });
        // Qt drops the removed screen's own connections when the QScreen is destroyed.
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &context_, [this](QScreen*) { onChange_(); });
    }

private:
    void follow(QScreen* screen)
    {
        QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { onChange_(); });
    }

    // Declared before context_ and so destroyed after it: no connection can outlast the function
    // it calls.
    std::function<void()> onChange_;
    // Every connection ends with it.
    QObject context_;
};

} // namespace

BreakCoverScreensAdapter::BreakCoverScreensAdapter(BreakCoverScreens::Services services)
    : screens_(std::move(services))
{
}

void BreakCoverScreensAdapter::putUp(const Build& build)
{
    BreakCoverScreens::Build made;
    made.effect = build.effect;
    made.displayID = build.displayID;
    made.captureAllowed = build.captureAllowed;
    made.fadeIn = build.fadeIn;
    made.atOnce = build.atOnce;
    made.level = build.level;
    made.toneColour = build.toneColour;
    made.toneDarken = build.toneDarken;
    made.secondsSinceShown = build.secondsSinceShown;
    made.words = build.wiring.words;
    made.onDrawnKey = build.wiring.onEnd;
    // The copied wiring lets this run after `build` is gone. previewWords is copied only as a
    // pointer, so its object must still be alive then.
    made.wire = [wiring = build.wiring](BreakCoverWindow& window) {
        // setWordsView deletes the view it replaces and makes the window the new one's parent,
        // which owns it from then on.
        if (wiring.previewWords)
            window.setWordsView(new BreakCoverPreviewWordsView(*wiring.previewWords));
        // The window calls its handlers without checking them, and an empty std::function throws
        // when called, so unset ones leave the window's own in place.
        if (wiring.onEscape)
            window.onEscape = wiring.onEscape;
        if (wiring.onKey)
            window.onKey = wiring.onKey;
        if (wiring.onKeyboard)
            window.onKeyboard = wiring.onKeyboard;
        if (wiring.onClick)
            window.onClick = wiring.onClick;
    };
    screens_.putUp(made);
}

bool BreakCoverScreensAdapter::carryOver(EffectStage::HandedOver handed) { return screens_.carryOver(std::move(handed)); }

void BreakCoverScreensAdapter::restartEffect(std::optional<ScreenEffect> effect, bool captureAllowed)
{
    screens_.restartEffect(effect, captureAllowed);
}

void BreakCoverScreensAdapter::applyLevels(const BreakCoverTimeline::Levels& levels, double tone)
{
    screens_.applyLevels(levels, tone);
}

void BreakCoverScreensAdapter::fadeOut(double seconds, std::function<void()> completion)
{
    screens_.fadeOut(seconds, std::move(completion));
}

void BreakCoverScreensAdapter::removeAll() { screens_.removeAll(); }

void BreakCoverScreensAdapter::dropStills() { screens_.dropStills(); }

std::size_t BreakCoverScreensAdapter::windowCount() const { return screens_.windows().size(); }

BreakCoverWindow* BreakCoverScreensAdapter::window(std::size_t index) const
{
    const auto windows = screens_.windows();
    return index < windows.size() ? windows[index] : nullptr;
}

bool BreakCoverScreensAdapter::isOnMainScreen(std::size_t index) const
{
    BreakCoverWindow* found = window(index);
    // Without the first test, a bad index would match a null main window.
    return found && found == screens_.mainWindow();
}

void BreakCoverScreensAdapter::setCatching(std::size_t index, bool catching)
{
    if (BreakCoverWindow* found = window(index))
        found->setCatching(catching);
}

Expected<Done, KeyboardGrabError> BreakCoverScreensAdapter::makeKey(std::size_t index)
{
    // The window itself refuses too, unless setCatching(true) came first and it is visible.
    BreakCoverWindow* found = window(index);
    if (!found)
        return unexpected(KeyboardGrabError::unavailable);
    return found->makeKey();
}

bool BreakCoverScreensAdapter::isKey(std::size_t index) const
{
    const BreakCoverWindow* found = window(index);
    return found && found->isKey();
}

BreakCoverScreensPort::WatchPtr BreakCoverScreensAdapter::watchScreens(std::function<void()> onChange)
{
    return std::make_unique<ScreensWatch>(std::move(onChange));
}

} // namespace quillet
