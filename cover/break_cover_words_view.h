// The cover's words over the backdrop on one screen: the time left, the
// quote or the day's rounds, and the Esc row with its drawn key. Painted,
// with a clear background; every length is a multiple of k = height / 800.
// The countdown is redrawn only at its schedule's entries, and a change of
// the words repaints only the parts whose text or opacity changed.
#pragma once

#include <QRectF>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/break_cover_words_layout.h"
#include "core/break_cover_words_state.h"
#include "core/wall_date.h"
#include "cover/break_cover_fonts.h"
#include "cover/break_cover_words.h"

class QTimer;
class QVariantAnimation;

namespace quillet {

class RoundBars;

class BreakCoverWordsView : public QWidget {
    Q_OBJECT

public:
    using Now = std::function<WallDate()>;

    // `onEnd`: a click on the drawn Esc key. `now`: the wall clock (the
    // system's when empty); `fonts`: the program's when null.
    BreakCoverWordsView(BreakCoverWords& words, std::function<void()> onEnd, QWidget* parent = nullptr,
        Now now = {}, const BreakCoverFonts* fonts = nullptr);
    ~BreakCoverWordsView() override;

    // 0...1, multiplies everything drawn (the window's own fade).
    void setWindowFade(double fade);
    double windowFade() const { return windowFade_; }

    BreakCoverWordsLayout layout() const;
    // Where the parts are drawn, in this widget.
    QRectF timerRect() const;
    QRectF patchRect() const;
    QRectF dividerRect() const;
    QRectF quoteRect() const;
    QRectF roundsRect() const;
    QRectF escRowRect() const;
    QRectF escKeyRect() const;

    // The countdown's text as last drawn.
    const QString& shownTimerText() const { return timerText_; }
    // The Esc row's shown fade (0...1, animated) times the escape level.
    double escapeRowOpacity() const;
    // Clicks on the drawn key end the break only while the row is shown.
    // A press on the key is taken here; every other press is left to the
    // window below.
    bool takesEscClicks() const;
    // The rounds line's bars, while it shows.
    RoundBars* roundBars() const { return bars_; }
    // The text lines as drawn, for screen readers and tests.
    QString quoteText() const;
    QString nameText() const;
    QString dayText() const;

    static QString pressText();
    static QString toEndBreakText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What the view last showed, compared with the words after each change
    // so only the parts that moved are repainted.
    struct Drawn {
        BreakCoverWordsState state;
        QString timer;
        QString quote;
        QString name;
        QString day;
        std::vector<double> segments;
        bool increaseContrast = false;
        double escape = 0; // the Esc row's opacity
        bool operator==(const Drawn&) const = default;
    };
    // Pictures of the words with their shadows, remade only when their text
    // or size changes.
    struct Sprites;

    // The screen reader pressed the drawn key.
    Q_INVOKABLE void endFromReader();

    Drawn current() const;
    void wordsChanged();
    void refresh();
    void relayout();
    void placeParts();
    void syncBars();
    void armCountdown();
    void countdownDue();
    void escShownChanged(bool shown);
    QRegion changedRegion(const Drawn& before, const Drawn& after) const;

    QRectF timerRectFor(const QString& text) const;
    QRectF quoteLineRectFor(const QString& text) const;
    QRectF nameLineRectFor(const QString& quote, const QString& name) const;
    QRectF barsRect() const;
    QRectF dayLineRectFor(const QString& day) const;
    // Everything under the timer, drawn for `drawn`, shadows included.
    QRectF lowerAreaFor(const Drawn& drawn) const;
    // The Esc row with its glow, the key's base and the shadows.
    QRectF escAreaRect() const;
    QRectF escPressRect() const;
    QRectF escEndRect() const;
    double escRowHeight() const;
    // The layout for the widget's size now.
    const BreakCoverWordsLayout& lay() const;
    QFont timerFont() const;
    QFont quoteFont() const;
    QFont nameFont() const;
    QFont escWordsFont() const;
    void applyBarsLook();

    BreakCoverWords& words_;
    std::function<void()> onEnd_;
    Now now_;
    const BreakCoverFonts& fonts_;
    mutable BreakCoverWordsLayout layout_;
    Drawn drawn_;
    QString timerText_;
    // What the countdown's text was last made from.
    std::optional<WallDate> countedTo_;
    std::int64_t countedSeconds_ = -1;
    double windowFade_ = 1;
    bool escShown_ = true;
    double escShownFade_ = 1;
    bool pressedOnKey_ = false;
    QTimer* countdown_ = nullptr;
    QVariantAnimation* escFade_ = nullptr;
    RoundBars* bars_ = nullptr; // a child, while the rounds line shows
    QWidget* timerElement_ = nullptr; // screen-reader elements, drawing nothing
    QWidget* quoteElement_ = nullptr;
    QWidget* keyElement_ = nullptr;
    std::unique_ptr<Sprites> sprites_;
};

} // namespace quillet
