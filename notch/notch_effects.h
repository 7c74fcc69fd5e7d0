// The notch drawings' model: which focus line shows and how it steps, which
// companion stands in the island's left ear and whether the ears stay hidden
// until hover, from the settings, the timer, the display options, the quiet
// state and the break cover's words. Main thread only.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/companion.h"
#include "core/display_options.h"
#include "core/notch_light.h"
#include "core/notch_preview.h"
#include "core/outline_look.h"
#include "core/task.h"

namespace quillet {

class Preferences;
class TimerController;

class NotchEffects : public QObject {
    Q_OBJECT

public:
    using Accessibility = std::function<DisplayOptions()>;
    using IsQuiet = std::function<bool()>;

    // One preview of a playback and the progress it grows to.
    struct PreviewStep {
        NotchPreview preview;
        double target = 0;
    };

    static constexpr double kPreviewProgress = 0.15;
    static constexpr double kPreviewTarget = 0.9;
    static constexpr double kPreviewSeconds = 7;
    static constexpr double kPreviewGrowsAfter = 1.2;
    // Steps are armed this long after the percent mark, and never sooner
    // than the floor, with the tolerance so wake-ups can be coalesced.
    static constexpr double kStepLate = 0.02;
    static constexpr double kStepFloor = 0.25;
    static constexpr double kStepTolerance = 0.25;
    static constexpr double kGlideRefresh = 60;

    // `schedule` runs the steps and the preview playback.
    NotchEffects(Preferences& preferences, TimerController& timer, Accessibility accessibility, IsQuiet isQuiet,
        Schedule schedule, QObject* parent = nullptr);

    const std::optional<NotchLight>& light() const { return light_; }
    // The island's ears stay hidden until the pointer hovers over it.
    bool hidesEars() const { return hidesEars_; }
    const std::optional<Companion>& companion() const { return companion_; }
    const std::optional<NotchPreview>& preview() const { return preview_; }
    // The break cover's words show; the light stays off meanwhile.
    bool coverWordsShow() const { return coverWordsShow_; }
    // Recomputes the light when the value changed.
    void setCoverWordsShow(bool shows);

    // Computes once and follows the settings and the timer from then on; a
    // second call replaces the first.
    void start();
    // The display options or the quiet state may have changed: recomputes
    // when anything the light depends on did. Owners of those signals call it.
    void inputsMayHaveChanged();
    // Seven seconds of the chosen line and companion, growing from 15 % to
    // 90 %; nothing when both are off. Plays over a running line too.
    void previewWhileRunning();
    void play(std::vector<PreviewStep> steps, double totalSeconds);

    // Whether a re-step is waiting (for tests and diagnostics).
    bool isStepArmed() const { return stepTask_.pending(); }

Q_SIGNALS:
    void lightChanged();
    void hidesEarsChanged();
    void companionChanged();
    void previewChanged();
    void coverWordsShowChanged();
    // After any of the three outputs changed.
    void changed();

private:
    struct Inputs {
        std::optional<OutlineLook> focusLine;
        std::optional<Companion> companion;
        std::int64_t revision = 0;
        DisplayOptions options;
        std::optional<NotchPreview> preview;
        bool isQuiet = false;
        bool operator==(const Inputs&) const = default;
    };

    Inputs readInputs() const;
    void recompute();
    void apply(const std::optional<NotchLight>& light, bool hidesEars, const std::optional<Companion>& companion);
    void arm(const std::optional<NotchLight>& light, double progress, bool isDone);
    std::optional<double> glideSeconds(bool still, double progress, bool isDone) const;
    void setPreview(const std::optional<NotchPreview>& preview);
    void playStep(std::vector<PreviewStep> steps, std::size_t index, double totalSeconds);
    bool quiet() const { return isQuiet_ && isQuiet_(); }

    Preferences& preferences_;
    TimerController& timer_;
    Accessibility accessibility_;
    IsQuiet isQuiet_;
    Schedule schedule_;
    std::optional<NotchLight> light_;
    bool hidesEars_ = false;
    std::optional<Companion> companion_;
    std::optional<NotchPreview> preview_;
    bool coverWordsShow_ = false;
    bool watching_ = false;
    std::optional<Inputs> seen_;
    Task stepTask_;
    Task sampleTask_;
    // What the playback set last, so it ends quietly when someone else changed it.
    std::optional<NotchPreview> playedLast_;
    std::vector<QMetaObject::Connection> watch_;
};

} // namespace quillet
