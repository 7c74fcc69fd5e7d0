// What every intro page shares: its colours, its texts, the sentences it
// speaks when shown, and the moments it appears and goes away.
#pragma once

#include <QFont>
#include <QWidget>

#include "intro/intro_colours.h"
#include "intro/intro_environment.h"

class QLabel;

namespace quillet {

class IntroState;

class IntroPage : public QWidget {
    Q_OBJECT
public:
    IntroPage(IntroState& state, const IntroEnvironment& environment, QWidget* parent = nullptr);

    // The page's sentences as one announcement.
    virtual QString spokenSummary() const = 0;
    // Called once when the page is put up.
    virtual void appeared() {}
    // Called once before the page goes; a hidden page counts as gone.
    void leave();
    // The look or the shortcut changed.
    virtual void restyle() = 0;

    // Headline and sentence fonts of the pages.
    static QFont headlineFont(int pixelSize = 36);
    static QFont title3Font();
    static QFont calloutItalicFont();

protected:
    virtual void leaving() {}
    void hideEvent(QHideEvent* event) override;

    IntroColours colours() const;
    bool reduceMotion() const { return environment_.options.reduceMotion; }
    static QLabel* makeText(const QString& text, const QFont& font, QWidget* parent);
    static void tint(QLabel* label, const QColor& colour);

    IntroState& state_;
    const IntroEnvironment& environment_;

private:
    bool left_ = false;
};

} // namespace quillet
