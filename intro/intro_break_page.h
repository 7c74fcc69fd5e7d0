// The second page: the break timer explained by a line that fills from the
// user's focus into their break.
#pragma once

#include <QPointer>
#include <QVariantAnimation>

#include "core/task.h"
#include "intro/intro_page.h"

class QLabel;

namespace quillet {

class IntroFillingLine;
class IntroHeadline;

class IntroBreakPage final : public IntroPage {
    Q_OBJECT
public:
    static constexpr double kFillDelaySeconds = 0.5;
    static constexpr int kFillMilliseconds = 2200;

    IntroBreakPage(IntroState& state, const IntroEnvironment& environment, QWidget* parent = nullptr);

    QString spokenSummary() const override;
    void appeared() override;
    void restyle() override;

    IntroFillingLine* line() const { return line_; }
    // False during the wait before the fill and again once it ends. The null check matters because
    // the animation deletes itself.
    bool filling() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

protected:
    void leaving() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startFill();

    // The widgets below are children of the page or of its card, so Qt deletes them with it.
    IntroHeadline* headline_;
    QLabel* sentence_;
    QWidget* card_;
    IntroFillingLine* line_;
    QLabel* focusTime_;
    QLabel* breakTime_;
    QLabel* note_;
    // The pause before the fill; cancelled when the page is left.
    Task wait_;
    // Becomes null by itself once the finished or stopped animation is deleted.
    QPointer<QVariantAnimation> animation_;
};

} // namespace quillet
