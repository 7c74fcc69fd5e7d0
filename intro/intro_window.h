// The intro's own top-level window. It bypasses the window manager so it can
// stand above the effect windows, which also bypass it; it therefore draws its
// own title strip with a close button and takes the keyboard itself.
#pragma once

#include <QWidget>

#include <functional>

namespace quillet {

class IntroWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 28;
    static constexpr int kLevel = 27;

    enum class Kind { titled, hint };
    explicit IntroWindow(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // Esc, once per press; a held key repeats nothing.
    void setOnEscape(std::function<void()> onEscape) { onEscape_ = std::move(onEscape); }
    // The close button and Ctrl+W ask; whether anything closes is the caller's.
    void setOnCloseAsked(std::function<void()> onCloseAsked) { onCloseAsked_ = std::move(onCloseAsked); }
    // The widget filling the window, title strip included; the window owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    QWidget* closeButton() const { return closeButton_; }
    void setGround(const QColor& ground);
    QColor ground() const { return ground_; }
    // Shows the window and takes the keyboard.
    void bringForward();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layoutChildren();
    void askToClose();

    Kind kind_;
    std::function<void()> onEscape_ = [] {};
    std::function<void()> onCloseAsked_ = [] {};
    QWidget* content_ = nullptr;
    QWidget* closeButton_ = nullptr;
    QColor ground_ {0x13, 0x11, 0x22};
};

} // namespace quillet
