// The intro's last page: pick the effect that plays when a focus ends, try
// any effect, choose to open at login and finish with "Done". The usage
// notice shows while a live telemetry collects with its switch on.
#pragma once

#include <QList>

#include "core/intro_step.h"
#include "intro/intro_page.h"

class QLabel;
class QScrollArea;

namespace quillet {

class IntroCapsuleButton;
class IntroEffectsPageTile;
class WelcomeSwitch;

class IntroEffectsPage final : public IntroPage {
    Q_OBJECT
public:
    IntroEffectsPage(IntroState& state, const IntroEnvironment& environment, IntroActions actions,
        QWidget* parent = nullptr);

    // It has none: the tiles speak for themselves.
    QString spokenSummary() const override { return {}; }
    void appeared() override;
    void restyle() override;

    const QList<IntroEffectsPageTile*>& tiles() const { return tiles_; }
    QLabel* header() const { return header_; }
    QLabel* times() const { return times_; }
    QScrollArea* scrollArea() const { return scroll_; }
    WelcomeSwitch* loginSwitch() const { return login_; }
    IntroCapsuleButton* doneButton() const { return done_; }
    // Present only while the notice is due.
    QLabel* notice() const { return notice_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    IntroActions actions_;
    QLabel* header_;
    QLabel* times_;
    QScrollArea* scroll_;
    QList<IntroEffectsPageTile*> tiles_;
    WelcomeSwitch* login_;
    QLabel* loginLabel_;
    IntroCapsuleButton* done_;
    QLabel* notice_;
    bool noticeTold_ = false;
};

} // namespace quillet
