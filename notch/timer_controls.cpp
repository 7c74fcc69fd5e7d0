/*
 * Lays out three symbol buttons in a row and turns clicks into commands for the perform callback.
 * What the buttons show comes from the stored display, which refresh() copies onto them. A click
 * only sends a command; the buttons change when setDisplay() brings a different display.
 */
#include "notch/timer_controls.h"

#include <QHBoxLayout>

#include "notch/symbol_button.h"

namespace quillet {

TimerControls::TimerControls(const TimerDisplay& display, bool compact, Perform perform, QWidget* parent)
    : QWidget(parent), display_(display), compact_(compact), perform_(std::move(perform))
{
    using S = TextStyles::Style;
    const S side = compact_ ? S::body : S::title3;
    const S main = compact_ ? S::title2 : S::title;

    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(compact_ ? kCompactSpacing : kSpacing);
    row_->setAlignment(Qt::AlignCenter);

    // Titles are left empty here because refresh() sets them. The buttons are children of this
    // widget, so Qt deletes them with it.
    restart_ = new SymbolButton("arrow.counterclockwise", side, {}, [this] { send(AppCommand::Kind::restart); }, this);
    primary_ = new SymbolButton(primarySymbol(display_), main, {}, [this] {
        // The press was made on what the button showed when it was drawn.
        if (perform_)
            perform_(primaryCommand(display_));
    }, this);
    skip_ = new SymbolButton("forward.end.fill", side, {}, [this] { send(AppCommand::Kind::skip); }, this);
    for (SymbolButton* button : {restart_, primary_, skip_})
        row_->addWidget(button, 0, Qt::AlignVCenter);
    // Has to come last, since it uses all three buttons.
    refresh();
}

void TimerControls::setDisplay(const TimerDisplay& display)
{
    if (display == display_)
        return;
    display_ = display;
    refresh();
}

void TimerControls::setDisplayOptions(const DisplayOptions& options)
{
    for (SymbolButton* button : {restart_, primary_, skip_})
        button->setDisplayOptions(options);
}

AppCommand TimerControls::primaryCommand(const TimerDisplay& display)
{
    switch (display.primaryAction) {
    case TimerDisplay::PrimaryAction::start:
        return AppCommand::plain(AppCommand::Kind::start);
    case TimerDisplay::PrimaryAction::pause:
        return AppCommand::plain(AppCommand::Kind::pause);
    case TimerDisplay::PrimaryAction::resume:
        return AppCommand::plain(AppCommand::Kind::resume);
    }
    // Reached only by a value that none of the cases covers.
    return AppCommand::plain(AppCommand::Kind::start);
}

const char* TimerControls::primarySymbol(const TimerDisplay& display)
{
    // Start and resume share the play symbol; the title tells them apart.
    return display.primaryAction == TimerDisplay::PrimaryAction::pause ? "pause.fill" : "play.fill";
}

void TimerControls::refresh()
{
    // No stop button here, whatever the display allows: stopping is a menu item.
    const bool sides = !display_.isReminder;

    // A reminder hides both side buttons, while the primary button follows its own flag.
    restart_->setVisible(sides);
    restart_->setTitle(display_.restartTitle);
    restart_->setEnabled(display_.canRestart);

    primary_->setVisible(display_.hasPrimary);
    primary_->setSymbol(primarySymbol(display_));
    primary_->setTitle(display_.primaryTitle);
    // This button is never greyed out; when there is nothing to press it is hidden instead.
    primary_->setEnabled(true);

    skip_->setVisible(sides);
    skip_->setTitle(display_.skipTitle);
    skip_->setEnabled(display_.canSkip);
}

void TimerControls::send(AppCommand::Kind kind)
{
    // An empty callback makes the click do nothing.
    if (perform_)
        perform_(AppCommand::plain(kind));
}

} // namespace quillet
