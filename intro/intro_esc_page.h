// The third page: Esc ends any effect, shown by a key that presses itself.
#pragma once

#include "intro/intro_page.h"

class QLabel;

namespace quillet {

class IntroEscKey;
class IntroHeadline;

class IntroEscPage final : public IntroPage {
    Q_OBJECT
public:
    IntroEscPage(IntroState& state, const IntroEnvironment& environment, QWidget* parent = nullptr);

    QString spokenSummary() const override;
    void appeared() override;
    void restyle() override;
    IntroEscKey* key() const { return key_; }

protected:
    void leaving() override;

private:
    IntroHeadline* headline_;
    QLabel* sentence_;
    IntroEscKey* key_;
};

} // namespace quillet
