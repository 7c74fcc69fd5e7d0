/*
 * Puts a window with a photo of the screen on each screen and fades a blurred or black layer in
 * and out over it. on() stores the wanted move in covering_ and startCover() gathers the photos;
 * once they are in, cover() builds the windows and move() starts the fade, which step() carries on
 * tick by tick. covering_ is the hinge: while it is set, new moves only rewrite its target, and
 * resetting it makes photos still in flight go unused. The windows go when a fall to 0 ends, but
 * the photos stay for the next rise.
 */
#include "intro/intro_blur.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "cover/break_cover_blur_photo.h"
#include "effects/effect_screen.h"
#include "effects/screen_photographer.h"
#include "platform/log.h"
#include "platform/window_level.h"

namespace quillet {

namespace {

// Borderless, takes no focus and bypasses the X11 window manager, so geometry and stacking are
// left to this program.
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
        // paintEvent covers the whole rect, so Qt needn't clear the background first.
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
        // The picture has the photo's pixel size and is scaled to the window, so a photo at twice
        // the scale still fits.
        p.drawImage(rect(), IntroBlur::render(photo_, blurred_, amount_, reduceTransparency_));
    }

private:
    QImage photo_;
    QImage blurred_;
    bool reduceTransparency_;
    double amount_ = 0;
};

// A screen's frame, y down, as its windows are placed.
QRect screenRect(const ScreenInfo& info)
{
    const Rect r = info.frame.flipped();
    return QRect(int(std::lround(r.minX)), int(std::lround(r.minY)), int(std::lround(r.width)),
        int(std::lround(r.height)));
}

// Screens are matched by name. Without an application, or with no match, the scale falls back to
// 1.
double scaleOf(const ScreenInfo& info)
{
    if (qGuiApp)
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name().toStdString() == info.name)
                return screen->devicePixelRatio();
    return 1;
}

} // namespace

IntroBlur::IntroBlur(Services services)
    : services_(std::make_shared<Services>(std::move(services)))
{
    // With no grabber there is no photographer, and startCover() then works with the photos
    // already kept.
    if (services_->grabber) {
        ScreenPhotographer::Services photos;
        photos.grabber = services_->grabber;
        photos.schedule = services_->schedule;
        // Copied so that the callback holds neither this object nor its services.
        auto own = services_->ownWindows;
        photos.ownWindows = [own] { return own ? own() : std::vector<QWidget*> {}; };
        photographer_ = std::make_shared<ScreenPhotographer>(std::move(photos));
    }
}

IntroBlur::~IntroBlur() { clear(); }

Duration IntroBlur::now() const
{
    return services_ && services_->clock ? services_->clock->now() : Duration::zero();
}

// A second call while on does nothing. If windows are still up from a fall, the move turns round
// from the current amount; reduceTransparency is read only when a new cover starts.
void IntroBlur::on(double seconds, bool reduceTransparency)
{
    if (isOn_)
        return;
    isOn_ = true;
    if (windows_.empty() && !covering_) {
        reduceTransparency_ = reduceTransparency;
        covering_ = std::make_shared<Target>(Target {1, seconds});
        startCover();
        return;
    }
    move(1, seconds);
}

void IntroBlur::off(double seconds)
{
    if (!isOn_)
        return;
    isOn_ = false;
    if (covering_ && windows_.empty()) {
        // Nothing is up yet: the photos in flight are for nothing.
        covering_.reset();
        return;
    }
    move(0, seconds);
}

// Screens without a display id are left out, since photos are stored under that id.
std::vector<IntroBlur::Place> IntroBlur::places() const
{
    std::vector<Place> out;
    if (!services_ || !services_->screens)
        return out;
    for (const ScreenInfo& info : services_->screens->screens())
        if (info.displayId)
            out.push_back({*info.displayId, screenRect(info), scaleOf(info), info});
    return out;
}

void IntroBlur::screensChanged()
{
    if (windows_.empty() || covering_)
        return;
    std::vector<QRect> frames;
    for (const Place& place : places())
        frames.push_back(place.geometry);
    // Order counts in this comparison, as cover() fills screens_ in the order of places().
    if (frames == screens_)
        return;
    // The amount carries on from where it is once the new windows are up.
    const double left = moving_.pending() ? std::max(0.0, move_.seconds - (now() - movedAt_).toSeconds()) : 0;
    covering_ = std::make_shared<Target>(Target {moving_.pending() ? move_.value : amount_, left});
    moving_.cancel();
    startCover();
}

void IntroBlur::startCover()
{
    const std::vector<Place> wanted = places();
    std::vector<Place> missing;
    for (const Place& place : wanted) {
        const auto kept = photos_.find(place.displayID);
        // A kept photo serves only while both frame and scale match; otherwise it would be
        // stretched or misplaced.
        if (kept == photos_.end() || kept->second.geometry != place.geometry || kept->second.scale != place.scale)
            missing.push_back(place);
    }
    // Held by the blur alone: a blur gone, or one that gave up this cover,
    // lets the photos fall on the floor.
    std::weak_ptr<Target> pending = covering_;
    auto finish = [this, pending, wanted] {
        const auto target = pending.lock();
        if (!target)
            return;
        // Built in the order of the wanted screens. A screen with no photo gets no shot and so no
        // window.
        std::vector<Shot> shots;
        for (const Place& place : wanted)
            if (const auto kept = photos_.find(place.displayID); kept != photos_.end())
                shots.push_back({place.geometry, kept->second.photo, place.scale});
        const Target move = *target;
        // Must be cleared before the move below, which would otherwise only store its target and
        // return. The windows come first, so the fade has something to act on.
        covering_.reset();
        cover(shots, reduceTransparency_);
        IntroBlur::move(move.value, move.seconds);
    };
    // With nothing to photograph the windows are up before this call returns.
    if (missing.empty() || !photographer_) {
        finish();
        return;
    }
    std::vector<EffectScreen> screens;
    for (const Place& place : missing)
        screens.push_back(EffectScreen::make(place.info, place.displayID, place.scale));
    // Counts rounds, not screens, and failed rounds too.
    ++photographs_;
    photographer_->photograph(screens, {}, {},
        [this, pending, missing, screens, finish](ScreenPhotographer::Result result) {
            // Has to come before any use of the object: if the blur is gone, so is the target, and
            // the captured pointer must not be touched.
            if (!pending.lock())
                return;
            if (!result && result.error() == ScreenPhotographer::Failure::blackPhoto) {
                // Screens that show black blur to black.
                ScreenPhotographer::Photos black;
                for (const EffectScreen& screen : screens) {
                    QImage image(ScreenPhotographer::pixelSize(screen), QImage::Format_RGB32);
                    image.fill(Qt::black);
                    black[screen.displayID] = image;
                }
                result = std::move(black);
            }
            // Any other failure ends the cover: nothing is stored, finish isn't run and no new
            // windows appear.
            if (!result) {
                qCWarning(Log::app()).noquote() << QStringLiteral("Intro: no blur behind the intro: %1")
                                                       .arg(Log::qstr(ScreenPhotographer::describe(result.error())));
                covering_.reset();
                return;
            }
            for (const Place& place : missing)
                if (const auto photo = result.value().find(place.displayID); photo != result.value().end())
                    photos_[place.displayID] = {place.geometry, photo->second, place.scale};
            finish();
        });
}

void IntroBlur::move(double target, double seconds)
{
    moving_.cancel();
    // Writes into the shared target instead of making a new one, because the photos in flight
    // point at this very object. An off() during a rebuild thus reaches the windows once they are
    // up.
    if (covering_) {
        *covering_ = {target, seconds};
        return;
    }
    move_ = {target, seconds};
    movedAt_ = now();
    step(amount_, target, seconds, movedAt_);
}

// One tick of the fade. Progress comes from the clock and not from counting ticks, so a late tick
// catches up. The curve is slow at both ends: a quarter of the way through a rise from 0 to 1,
// 0.25 * 0.25 * (3 - 0.5) gives 0.156. Zero seconds jumps straight to the target.
void IntroBlur::step(double from, double target, double seconds, Duration began)
{
    const double elapsed = (now() - began).toSeconds();
    const double f = seconds <= 0 ? 1 : std::clamp(elapsed / seconds, 0.0, 1.0);
    setAmount(from + (target - from) * f * f * (3 - 2 * f));
    if (f >= 1 || !services_ || !services_->schedule) {
        // A finished fall to 0 takes the windows away; a finished rise leaves them standing.
        if (target <= 0)
            clear();
        return;
    }
    // Schedules a single further tick, so moving_ is pending only while more of the fade is to
    // come.
    moving_ = Task::start(services_->schedule, kStep, Duration::zero(),
        [this, from, target, seconds, began] { step(from, target, seconds, began); });
}

void IntroBlur::cover(const std::vector<Shot>& shots, bool reduceTransparency)
{
    clear();
    for (const Shot& shot : shots) {
        // Stays null with Reduce Transparency, where render() lays black over the photo and needs
        // no blurred copy.
        QImage blurred;
        if (!reduceTransparency) {
            auto made = BreakCoverBlurPhoto::blur(shot.photo, kRadius, shot.scale);
            // Without a blurred copy the photo itself stands behind the intro.
            blurred = made ? made.value().scaled(shot.photo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           : shot.photo;
        }
        // Has no parent widget; clear() deletes it through the list.
        auto* window = new BlurWindow(shot.photo, std::move(blurred), reduceTransparency);
        window->setGeometry(shot.geometry);
        // Set before the window is shown, so its first paint already has the current amount.
        window->setAmount(amount_);
        windows_.emplace_back(window);
        screens_.push_back(shot.geometry);
    }
    applyVisibility();
    if (!windows_.empty() && services_ && services_->shown)
        services_->shown();
}

// Only hides the windows: they keep their photos, and a running fade goes on unseen. Coming back
// calls shown, as the stacking may need to be restored.
void IntroBlur::setStepsAside(bool aside)
{
    if (aside == stepsAside_)
        return;
    stepsAside_ = aside;
    applyVisibility();
    if (!aside && !windows_.empty() && services_ && services_->shown)
        services_->shown();
}

void IntroBlur::applyVisibility()
{
    for (const auto& window : windows_)
        if (window)
            window->setVisible(!stepsAside_);
}

void IntroBlur::setAmount(double amount)
{
    amount_ = std::clamp(amount, 0.0, 1.0);
    for (const auto& window : windows_)
        if (window)
            static_cast<BlurWindow*>(window.data())->setAmount(amount_);
}

// Keeps photos_ and amount_, so a later rise can reuse the photos. An entry whose window is
// already gone is null, and deleting null does nothing.
void IntroBlur::clear()
{
    for (const auto& window : windows_)
        delete window.data();
    windows_.clear();
    screens_.clear();
}

std::vector<QWidget*> IntroBlur::windows() const
{
    std::vector<QWidget*> out;
    for (const auto& window : windows_)
        if (window)
            out.push_back(window);
    return out;
}

// At amount 0 the result is the plain photo, at 1 the layer hides it completely. The drawing goes
// into a converted copy, so the kept photo is never altered.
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
