#include "intro/welcome_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "intro/welcome_view.h"

namespace quillet {

WelcomeWindow::WelcomeWindow(WelcomeSources sources, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Welcome to Quillet"));
    setMinimumWidth(kMinimumWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The height follows the view's reports, never the layout's own wishes.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    view_ = new WelcomeView(
        std::move(sources), [this] { close(); },
        [this](double height) {
            // Minimum and maximum height alike: only the width can be dragged.
            setFixedHeight(int(std::ceil(height)));
        },
        kStartWidth, this);
    column->addWidget(view_);
    resize(kStartWidth, height());
}

void WelcomeWindow::present()
{
    if (!isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // A small screen keeps the whole window in view.
            const QRect visible = screen->availableGeometry();
            const int w = std::max(kMinimumWidth, std::min(width(), visible.width() - 40));
            resize(w, height());
            move(visible.center() - QPoint(w / 2, height() / 2));
        }
    }
    show();
    raise();
    activateWindow();
    view_->setFocus();
}

} // namespace quillet
