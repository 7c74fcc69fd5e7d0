// Everything the intro's view shows and its controller changes. Each setter
// notifies only when the value differs.
#pragma once

#include <QObject>

#include <optional>

#include "core/intro_beats.h"
#include "core/intro_step.h"
#include "core/screen_effect.h"

namespace quillet {

class IntroState final : public QObject {
    Q_OBJECT
public:
    IntroState(IntroStep step, bool openAtLogin, QObject* parent = nullptr);

    IntroStep step() const { return step_; }
    bool openAtLogin() const { return openAtLogin_; }
    bool isPageFaded() const { return isPageFaded_; }
    bool isGrowing() const { return isGrowing_; }
    std::optional<ScreenEffect> effectUp() const { return effectUp_; }
    bool isAskingToLeave() const { return isAskingToLeave_; }
    const std::optional<IntroBeats::Run>& escBeat() const { return escBeat_; }
    const std::optional<IntroBeats::Run>& keysBeat() const { return keysBeat_; }

    void setStep(IntroStep step);
    void setOpenAtLogin(bool on);
    void setPageFaded(bool faded);
    void setGrowing(bool growing);
    void setEffectUp(std::optional<ScreenEffect> effect);
    void setAskingToLeave(bool asking);
    void setEscBeat(std::optional<IntroBeats::Run> run);
    void setKeysBeat(std::optional<IntroBeats::Run> run);

    // Re-time a running loop so its key presses at `now`; a missing or
    // winding-down loop is left alone.
    void startEscBeat(Duration now);
    void startKeysBeat(Duration now);

signals:
    void changed();

private:
    template <typename T>
    void assign(T& field, T value);

    IntroStep step_;
    bool openAtLogin_;
    bool isPageFaded_ = false;
    bool isGrowing_ = false;
    std::optional<ScreenEffect> effectUp_;
    bool isAskingToLeave_ = false;
    std::optional<IntroBeats::Run> escBeat_;
    std::optional<IntroBeats::Run> keysBeat_;
};

} // namespace quillet
