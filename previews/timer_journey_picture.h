// The island stepping through the moments of a timer cycle by itself, with
// a row of buttons, one per moment, that show that moment: a live journey
// goes on from its start, a still one shows it at 0.6 of its way. Moves at
// 15 Hz on its window's ticker while live and Reduce Motion is off; a new
// moment fades in over 0.3 s. The picture is drawn by the widget itself
// (nothing of it reaches the screen reader); the buttons carry the titles.
#pragma once

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "core/companion.h"
#include "core/display_options.h"
#include "core/duration.h"
#include "core/notch_moment.h"
#include "core/outline_look.h"
#include "previews/notch_moment_picture.h"
#include "previews/preview_clock.h"
#include "timer/reminder_words.h"

class QHBoxLayout;
class QSpacerItem;

namespace quillet {

class TimerJourneyPicture : public QWidget {
    Q_OBJECT

public:
    static constexpr double kStillProgress = 0.6;
    static constexpr double kFadeSeconds = 0.3;
    static constexpr int kColumnSpacing = 10;
    static constexpr int kRowSpacing = 6;

    // `notchNow`: the notch drawings' clock, which their pulse and companions run on.
    explicit TimerJourneyPicture(PreviewClock clock = steadyPreviewNow, std::function<double()> notchNow = {},
        QWidget* parent = nullptr);

    void setLine(std::optional<OutlineLook> line);
    void setCompanion(std::optional<Companion> companion);
    void setLive(bool live);
    // Present in the break-reminder mode, none in the pomodoro mode.
    void setWords(const std::optional<ReminderWords>& words);
    void setDisplayOptions(const DisplayOptions& display);

    bool isReminder() const { return reminder_; }
    bool animates() const { return live_ && !display_.reduceMotion; }
    NotchMoment chosen() const { return chosen_; }
    Duration start() const { return start_; }
    // Where the journey stands now.
    MomentAt current() const;
    // The moment picture as it draws now.
    NotchMomentPicture::State pictureState() const;
    // Shows a moment as its button does.
    void choose(NotchMoment moment);

    // One per moment of the cycle, in order.
    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    QPushButton* button(NotchMoment moment) const;
    // The rectangle the moment picture fills.
    QRectF pictureRect() const;
    bool isFading() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildButtons();
    void restyleButtons();
    void resubscribe();
    // Starts the fade when the moment on show changed.
    void follow();
    double notchSeconds() const;
    QString titleOf(NotchMoment moment) const;

    PreviewClock clock_;
    std::function<double()> notchNow_;
    std::optional<OutlineLook> line_;
    std::optional<Companion> companion_;
    bool live_ = false;
    bool reminder_ = false;
    QString work_;
    DisplayOptions display_;
    Duration start_;
    NotchMoment chosen_ = NotchMoment::focus;

    // The moment on show, and the one it is fading in over.
    NotchMomentPicture picture_;
    NotchMomentPicture leaving_;
    std::optional<NotchMomentPicture::State> leavingState_;
    std::optional<NotchMomentPicture::State> shownState_;
    Duration fadeFrom_;
    std::optional<NotchMoment> styledMoment_;
    bool restylePending_ = false;

    std::vector<QPushButton*> buttons_;
    std::vector<QSpacerItem*> chevrons_;
    QHBoxLayout* row_ = nullptr;
};

} // namespace quillet
