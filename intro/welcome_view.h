// The welcome window's content: the island picture, the name and tagline,
// three tips with the login and Screen Recording cards, the main button and
// the round's length. It reports its height for each width it is laid out
// at, so its window can fit it; at 820 px and wider the tips form a grid.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

#include "intro/welcome_sources.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace quillet {

class WelcomeEscKey;
class WelcomeLoginCard;
class WelcomeNotchPicture;
class WelcomeScreenRecordingCard;
class WelcomeTipCard;

class WelcomeView final : public QWidget {
    Q_OBJECT
public:
    // `close` closes the window; `resize` receives the content's height for
    // the width it was laid out at; `width` is the first layout width.
    WelcomeView(WelcomeSources sources, std::function<void()> close, std::function<void(double)> resize, double width,
        QWidget* parent = nullptr);

    // As a layout pass at `width` would: chooses the tips' layout and reports
    // the height.
    void setLayoutWidth(double width);
    double layoutWidth() const { return width_; }
    bool usesGrid() const { return grid_; }
    // Re-reads the plan, the phase and the display options.
    void refresh();

    QLabel* title() const { return title_; }
    QLabel* tagline() const { return tagline_; }
    QLabel* roundLine() const { return round_; }
    QPushButton* mainButton() const { return main_; }
    const QList<WelcomeTipCard*>& tips() const { return tips_; }
    WelcomeLoginCard* loginCard() const { return login_; }
    WelcomeScreenRecordingCard* screenRecordingCard() const { return recording_; }
    // The glow is left out.
    bool isPlain() const;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void arrange();
    void reportHeight();
    void pressMain();
    bool dark() const;
    QColor primary() const;

    WelcomeSources sources_;
    std::function<void()> close_;
    std::function<void(double)> resize_;
    double width_ = 0;
    bool grid_ = false;
    bool arranged_ = false;
    int reportedHeight_ = -1;

    WelcomeNotchPicture* picture_;
    QLabel* title_;
    QLabel* tagline_;
    QGridLayout* tipsLayout_;
    QList<WelcomeTipCard*> tips_;
    WelcomeEscKey* escKey_;
    WelcomeLoginCard* login_ = nullptr;
    WelcomeScreenRecordingCard* recording_ = nullptr;
    QPushButton* main_;
    QLabel* round_;
};

} // namespace quillet
