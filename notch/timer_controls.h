// The timer's buttons, restart, start/pause/resume and skip, built from a
// TimerDisplay, which already says what may be pressed and what each button
// is called. Shown in the open island and, compact, in the tray menu's card.
#pragma once

#include <QWidget>

#include <functional>

#include "core/app_command.h"
#include "core/display_options.h"
#include "timer/timer_display.h"

class QHBoxLayout;

namespace quillet {

class SymbolButton;

class TimerControls : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 22;
    static constexpr int kCompactSpacing = 16;

    using Perform = std::function<void(const AppCommand&)>;

    TimerControls(const TimerDisplay& display, bool compact, Perform perform, QWidget* parent = nullptr);

    void setDisplay(const TimerDisplay& display);
    void setDisplayOptions(const DisplayOptions& options);
    void setPerform(Perform perform) { perform_ = std::move(perform); }

    const TimerDisplay& display() const { return display_; }
    bool isCompact() const { return compact_; }

    // The three buttons; a button the display does not offer is hidden.
    SymbolButton* restartButton() const { return restart_; }
    SymbolButton* primaryButton() const { return primary_; }
    SymbolButton* skipButton() const { return skip_; }

    // The command the primary button sends for that display.
    static AppCommand primaryCommand(const TimerDisplay& display);
    static const char* primarySymbol(const TimerDisplay& display);

private:
    void refresh();
    void send(AppCommand::Kind kind);

    TimerDisplay display_;
    bool compact_;
    Perform perform_;
    QHBoxLayout* row_ = nullptr;
    SymbolButton* restart_ = nullptr;
    SymbolButton* primary_ = nullptr;
    SymbolButton* skip_ = nullptr;
};

} // namespace quillet
