// The fourth page: the play-effect shortcut's keys, pressing themselves.
#pragma once

#include "intro/intro_page.h"

// A page of the intro that fills in the base class's hooks: it starts the keys' loop on appearing,
// ends it on leaving and rebuilds colours and caps on restyle.
class QLabel;

namespace quillet {

class IntroHeadline;
class IntroKeys;

class IntroKeysPage final : public IntroPage {
    Q_OBJECT
public:
    IntroKeysPage(IntroState& state, const IntroEnvironment& environment, QWidget* parent = nullptr);

    QString spokenSummary() const override;
    void appeared() override;
    void restyle() override;
    IntroKeys* keys() const { return keys_; }

protected:
    void leaving() override;

private:
    // The children are parented to the page, which deletes them.
    IntroHeadline* headline_;
    QLabel* sentence_;
    IntroKeys* keys_;
    QLabel* note_;
};

} // namespace quillet
