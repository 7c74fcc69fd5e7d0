// The intro window's content: the moving backdrop, one page per step, the
// "Continue" button and the leave confirmation.
#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

#include "core/intro_step.h"
#include "intro/intro_backdrop.h"
#include "intro/intro_colours.h"
#include "intro/intro_environment.h"

namespace quillet {

class IntroCapsuleButton;
class IntroLeaveSheet;
class IntroPage;
class IntroState;

class IntroView final : public QWidget {
    Q_OBJECT
public:
    IntroView(IntroState& state, IntroActions actions, IntroEnvironment environment, QWidget* parent = nullptr);
    ~IntroView() override;

    // Esc outside the leave confirmation; the controller decides what it does.
    void setOnEscape(std::function<void()> onEscape) { onEscape_ = std::move(onEscape); }
    // The look, the display options or the shortcut changed.
    void setEnvironment(const IntroEnvironment& environment);
    const IntroEnvironment& environment() const { return environment_; }

    IntroPage* page() const { return page_; }
    IntroCapsuleButton* continueButton() const { return continue_; }
    IntroLeaveSheet* leaveSheet() const { return sheet_; }
    double dense() const { return dense_; }
    // The page's opacity now: it fades out and in as the page turns.
    double pageOpacity() const { return pageOpacity_; }
    bool backdropTicking() const { return frameTimer_.isActive(); }
    // The backdrop's frame as it would be painted now.
    IntroBackdrop::Frame backdropFrame() const;

    QSize sizeHint() const override { return {600, 356}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stateChanged();
    void showPage();
    void refresh();
    void refreshTimer();
    void fadePage(double target, bool withContinue);
    void applyPageOpacity();
    IntroColours colours() const;

    IntroState& state_;
    IntroActions actions_;
    IntroEnvironment environment_;
    std::function<void()> onEscape_;
    IntroBackdrop backdrop_;
    QImage frame_;
    Duration start_;
    QTimer frameTimer_;
    double dense_ = 0;
    QPointer<QVariantAnimation> denseAnimation_;
    double pageOpacity_ = 1;
    bool fadesContinue_ = false;
    QPointer<QVariantAnimation> pageFade_;

    QWidget* pageArea_;
    IntroPage* page_ = nullptr;
    std::optional<IntroStep> shownStep_;
    bool shownGrowing_ = false;
    IntroCapsuleButton* continue_;
    IntroLeaveSheet* sheet_;
};

} // namespace quillet
