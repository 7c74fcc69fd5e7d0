// One window's visibility on X11: Qt tells shown, minimised and exposed;
// a window wholly covered by others stays exposed for Qt, so we also ask
// the server for VisibilityNotify on the window (OR-ed into the mask Qt
// selected, on Qt's own connection) and count "fully obscured" as hidden.
// Under a compositing manager the server sends no VisibilityNotify, so a
// covered window then still counts as visible.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <cstdint>

#include "platform/window_visibility.h"

namespace quillet {

class X11WindowVisibility final : public QObject, public QAbstractNativeEventFilter, public WindowVisibility {
    Q_OBJECT

public:
    explicit X11WindowVisibility(QWindow* window, QObject* parent = nullptr);
    ~X11WindowVisibility() override;

    bool isVisible() const override { return visible_; }
    void setOnChange(std::function<void(bool)> onChange) override { onChange_ = std::move(onChange); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectVisibilityEvents();
    void update();

    QPointer<QWindow> window_;
    std::uint32_t selectedOn_ = 0; // the X window whose mask we widened
    bool obscured_ = false;
    bool visible_ = false;
    std::function<void(bool)> onChange_;
};

} // namespace quillet
