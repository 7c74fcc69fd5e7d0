// The notch drawings' model: the focus-line light and the companion the
// island draws, on the main thread.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

#include "core/companion.h"
#include "core/display_options.h"
#include "core/outline_look.h"

namespace quillet {

class Preferences;
class TimerController;

// The focus-line light to draw now.
struct NotchLight {
    OutlineLook look = OutlineLook::ruby;
    double progress = 0; // 0...1 of the running focus
    bool preview = false;
    bool operator==(const NotchLight&) const = default;
};

class NotchEffects : public QObject {
    Q_OBJECT

public:
    using Accessibility = std::function<DisplayOptions()>;
    using IsQuiet = std::function<bool()>;

    NotchEffects(Preferences& preferences, TimerController& timer, Accessibility accessibility, IsQuiet isQuiet,
        QObject* parent = nullptr);

    const std::optional<NotchLight>& light() const { return light_; }
    // The island's ears stay hidden until the pointer hovers over it.
    bool hidesEars() const { return hidesEars_; }
    const std::optional<Companion>& companion() const { return companion_; }
    bool isPreviewing() const { return previewing_; }
    // The break cover's words show; the light stays off meanwhile.
    bool coverWordsShow() const { return coverWordsShow_; }
    // Recomputes the light when the value changed.
    void setCoverWordsShow(bool shows);

    // Computes the light once and follows the settings and the timer from
    // then on; a second call replaces the first.
    void start();
    // A short look at the chosen line and companion at 15 % progress;
    // nothing when both are off.
    void previewWhileRunning();

    static constexpr double kPreviewProgress = 0.15;
    static constexpr int kPreviewMilliseconds = 3000;

Q_SIGNALS:
    void lightChanged();
    void hidesEarsChanged();
    void coverWordsShowChanged();
    void companionChanged();
    void changed();

private:
    void update();
    void endPreview();

    Preferences& preferences_;
    TimerController& timer_;
    Accessibility accessibility_;
    IsQuiet isQuiet_;
    std::optional<NotchLight> light_;
    bool hidesEars_ = false;
    std::optional<Companion> companion_;
    bool previewing_ = false;
    bool coverWordsShow_ = false;
    int previewRun_ = 0;
    std::vector<QMetaObject::Connection> watch_;
};

} // namespace quillet
