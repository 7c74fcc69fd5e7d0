// The first page: the mascot, the greeting and two short lines.
#pragma once

#include "intro/intro_page.h"

class QLabel;

namespace quillet {

class IntroMascotView;

class IntroWelcomePage final : public IntroPage {
    Q_OBJECT
public:
    IntroWelcomePage(IntroState& state, const IntroEnvironment& environment, QWidget* parent = nullptr);

    QString spokenSummary() const override;
    void restyle() override;
    IntroMascotView* mascot() const { return mascot_; }

private:
    IntroMascotView* mascot_;
    QLabel* title_;
    QLabel* lineOne_;
    QLabel* lineTwo_;
};

} // namespace quillet
