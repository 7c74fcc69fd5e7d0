// The dark "Try it" button laid over a large effect picture: white
// semibold words on a grey rounded shape with a faint white edge and a soft
// shadow below it. The shadow is blurred once per size by our own small
// blur and kept, so a repaint only copies it. Only the shape takes clicks.
#pragma once

#include <QAbstractButton>
#include <QImage>

#include <functional>

#include "core/app_command.h"

namespace quillet {

class PictureTryButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 28;
    static constexpr int kPadding = 16;
    static constexpr double kRadius = 8;
    static constexpr double kShadowBlur = 4;
    static constexpr double kShadowDrop = 2;
    // Room around the shape for the shadow.
    static constexpr int kMargin = 10;

    PictureTryButton(AppCommand command, const QString& help, std::function<void(const AppCommand&)> perform,
        QWidget* parent = nullptr);

    void setCommand(AppCommand command) { command_ = std::move(command); }
    const AppCommand& command() const { return command_; }
    // The shape within the widget, the shadow's margin around it.
    QRectF shapeRect() const;

    // A Gaussian of about `sigma` pixels over an alpha image by three box
    // passes each way; the edges count as clear.
    static void blurAlpha(QImage& alpha, double sigma);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    const QImage& shadow();

    AppCommand command_;
    std::function<void(const AppCommand&)> perform_;
    QImage shadow_;
};

} // namespace quillet
