#include "intro/intro_blur.h"

#include <QPainter>

#include <algorithm>

#include "cover/break_cover_blur_photo.h"
#include "platform/window_level.h"

namespace quillet {

namespace {

class BlurWindow final : public QWidget {
public:
    BlurWindow(QImage photo, QImage blurred, bool reduceTransparency)
        : QWidget(nullptr,
            Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
        , photo_(std::move(photo))
        , blurred_(std::move(blurred))
        , reduceTransparency_(reduceTransparency)
    {
        setWindowTitle(QStringLiteral("Quillet"));
        setWindowRole(QStringLiteral("quillet-intro-blur"));
        setProperty(WindowLevel::kProperty, IntroBlur::kLevel);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setAmount(double amount)
    {
        amount_ = amount;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(rect(), IntroBlur::render(photo_, blurred_, amount_, reduceTransparency_));
    }

private:
    QImage photo_;
    QImage blurred_;
    bool reduceTransparency_;
    double amount_ = 0;
};

} // namespace

IntroBlur::~IntroBlur() { clear(); }

void IntroBlur::cover(const std::vector<Shot>& shots, bool reduceTransparency)
{
    clear();
    for (const Shot& shot : shots) {
        QImage blurred;
        if (!reduceTransparency) {
            auto made = BreakCoverBlurPhoto::blur(shot.photo, kRadius, shot.scale);
            // Without a blurred copy the photo itself stands behind the intro.
            blurred = made ? made.value().scaled(shot.photo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           : shot.photo;
        }
        auto* window = new BlurWindow(shot.photo, std::move(blurred), reduceTransparency);
        window->setGeometry(shot.geometry);
        window->setAmount(amount_);
        window->show();
        windows_.emplace_back(window);
    }
}

void IntroBlur::setAmount(double amount)
{
    amount_ = std::clamp(amount, 0.0, 1.0);
    for (const auto& window : windows_)
        if (window)
            static_cast<BlurWindow*>(window.data())->setAmount(amount_);
}

void IntroBlur::clear()
{
    for (const auto& window : windows_)
        delete window.data();
    windows_.clear();
}

std::vector<QWidget*> IntroBlur::windows() const
{
    std::vector<QWidget*> out;
    for (const auto& window : windows_)
        if (window)
            out.push_back(window);
    return out;
}

QImage IntroBlur::render(const QImage& photo, const QImage& blurred, double amount, bool reduceTransparency)
{
    QImage out = photo.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    p.setOpacity(std::clamp(amount, 0.0, 1.0));
    if (reduceTransparency)
        p.fillRect(out.rect(), Qt::black);
    else if (!blurred.isNull())
        p.drawImage(out.rect(), blurred);
    return out;
}

} // namespace quillet
