// The settings row that records, replaces and removes the play-effect
// shortcut. While it records, the global key is given up and every key press
// of the program comes here first: a combination is tried against the
// refusal rules and stored at once when it is taken; Escape keeps the old
// one, Delete or Backspace removes it, Tab moves on, a click or another
// window taking the keyboard ends the recording. Main thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "core/effect_shortcut.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;

namespace quillet {

class KeyLayout;
class PlayEffectShortcut;
class Preferences;
class SystemShortcuts;

class ShortcutRecorderRow : public QWidget {
    Q_OBJECT

public:
    // `layout` names the keys and maps native key codes (the US layout when
    // null); `systemShortcuts` lists the desktop's own (none when null). All
    // must outlive the row.
    ShortcutRecorderRow(Preferences& preferences, PlayEffectShortcut& shortcut, KeyLayout* layout,
        SystemShortcuts* systemShortcuts, QWidget* parent = nullptr);
    ~ShortcutRecorderRow() override;

    void startRecording();
    void stopRecording();
    void removeShortcut();

    bool isRecording() const { return recording_; }
    EffectShortcut::Modifiers held() const { return held_; }
    const std::optional<EffectShortcut::Refusal>& refusal() const { return refusal_; }
    // The red line under the title; empty when there is none.
    QString message() const;
    QString buttonTitle() const;
    QString accessibleValue() const;
    // The name shown for a key in the current layout ("E", "Space", "F5").
    QString keyName(std::uint16_t keyCode) const;

    QPushButton* recordButton() const { return record_; }
    QToolButton* removeButton() const { return remove_; }
    QLabel* messageLabel() const { return message_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void keyDown(QKeyEvent* event, bool& swallow);
    void tryShortcut(std::uint16_t keyCode, EffectShortcut::Modifiers modifiers);
    std::optional<std::uint16_t> keyCodeOf(const QKeyEvent* event) const;
    std::string coreKeyName(std::uint16_t keyCode) const;
    void refresh();

    Preferences& preferences_;
    PlayEffectShortcut& shortcut_;
    KeyLayout* layout_;
    SystemShortcuts* systemShortcuts_;
    bool recording_ = false;
    EffectShortcut::Modifiers held_;
    std::optional<EffectShortcut::Refusal> refusal_;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* record_ = nullptr;
    QToolButton* remove_ = nullptr;
};

} // namespace quillet
