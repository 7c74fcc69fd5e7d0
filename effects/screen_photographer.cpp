/*
 * Takes one still of each requested screen with the program's floating windows out of the picture.
 * photograph() collects and hides those windows, then hands over to take(), at once or after a
 * wait in which the desktop redraws. take() lists the displays, grabs and checks the pictures,
 * shows the windows again and calls `done` with the whole set or a single failure. No state is
 * kept between calls; a wait in flight holds its own share of the services.
 */
#include "effects/screen_photographer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace quillet {

namespace {

constexpr const char* kSignpost = "Screen photo";

// Restores the windows hidden for a photo, unless they went away meanwhile.
class HiddenWindows {
public:
    explicit HiddenWindows(const std::vector<QWidget*>& windows)
    {
        for (QWidget* window : windows)
            windows_.emplace_back(window);
    }
    void showAgain()
    {
        for (const QPointer<QWidget>& window : windows_)
            if (window)
                window->show();
        windows_.clear();
    }

private:
    // A QPointer turns null when its widget is destroyed, which is how showAgain() knows what to
    // skip.
    std::vector<QPointer<QWidget>> windows_;
};

} // namespace

std::string_view ScreenPhotographer::describe(Failure failure)
{
    switch (failure) {
    case Failure::screenNotListed: return "ScreenCaptureKit doesn't list the screen";
    case Failure::emptyPhoto: return "the photo came back empty";
    case Failure::blackPhoto: return "the photo came back black (protected video, or the screen is off)";
    case Failure::screenListFailed: return quillet::describe(ScreenListError::unavailable);
    }
    return "unknown photo failure";
}

ScreenPhotographer::ScreenPhotographer(Services services)
    : services_(std::make_shared<const Services>(std::move(services)))
{
}

// A screen 1366 by 768 points at scale 1.25 gives 1707.5 by 960, so its photo is 1708 by 960
// pixels. take() brings a grab of another size to this one or fails.
QSize ScreenPhotographer::pixelSize(const EffectScreen& screen)
{
    // std::lround rounds halves away from zero.
    return QSize(int(std::lround(screen.place.width * screen.scale)),
        int(std::lround(screen.place.height * screen.scale)));
}

std::vector<QWidget*> ScreenPhotographer::ownWindows() const
{
    if (services_->ownWindows)
        return services_->ownWindows();
    std::vector<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A widget without the property yields an invalid value that would read as level 0, so
        // validity is tested before the level is compared.
        const QVariant level = window->property(kLevelProperty);
        if (window->isVisible() && level.isValid() && level.toInt() > kEffectLevel)
            found.push_back(window);
    }
    return found;
}

void ScreenPhotographer::photograph(const std::vector<EffectScreen>& screens,
    const std::set<std::uint32_t>& extraWindows, std::function<void()> meanwhile, std::function<void(Result)> done)
{
    auto& signposts = Log::signposter();
    const std::uint64_t signpost = signposts.makeId();
    // The interval opened here is closed in take(), on each of its ways out; a new return there
    // has to close it too.
    if (signposts.isEnabled())
        signposts.beginInterval(kSignpost, signpost, std::to_string(screens.size()) + " screen(s)");

    // A root grab shows every mapped window: ours are taken off the screen
    // for the photo and put back right after.
    std::vector<QWidget*> hide = ownWindows();
    if (!extraWindows.empty()) {
        const std::vector<QWidget*> all
            = services_->allWindows ? services_->allWindows() : [] {
                  std::vector<QWidget*> widgets;
                  for (QWidget* w : QApplication::topLevelWidgets())
                      widgets.push_back(w);
                  return widgets;
              }();
        // internalWinId() is 0 for a widget that has no native window yet, whereas winId() would
        // create one just by asking.
        for (QWidget* window : all)
            if (window->isVisible() && window->internalWinId()
                && extraWindows.count(std::uint32_t(window->internalWinId())))
                hide.push_back(window);
    }
    std::vector<QWidget*> hidden;
    // Only windows visible now are collected, so the restore never brings up one that was already
    // hidden.
    for (QWidget* window : hide)
        if (window->isVisible() && std::find(hidden.begin(), hidden.end(), window) == hidden.end()) {
            window->hide();
            hidden.push_back(window);
        }

    // With nothing hidden there is nothing to wait for: the photo is taken now, and `done` runs
    // before this returns.
    if (hidden.empty() || !services_->schedule) {
        take(*services_, screens, std::move(meanwhile), std::move(done), signpost, std::move(hidden));
        return;
    }
    // The windows below need a moment to draw where ours were.
    auto guarded = std::make_shared<std::vector<QPointer<QWidget>>>();
    // A window may be destroyed during the wait, so raw pointers must not be carried across it.
    for (QWidget* window : hidden)
        guarded->emplace_back(window);
    // The callback copies the screens, shares the services and leaves `this` out, so it outlives
    // the caller's vector and the photographer. It moves `meanwhile` and `done` onwards, so it is
    // good for one run.
    services_->schedule(kRedrawWait, Duration::milliseconds(20),
        [services = services_, screens, meanwhile = std::move(meanwhile), done = std::move(done), signpost, guarded]() mutable {
            std::vector<QWidget*> stillThere;
            for (const QPointer<QWidget>& window : *guarded)
                if (window)
                    stillThere.push_back(window);
            take(*services, screens, std::move(meanwhile), std::move(done), signpost, std::move(stillThere));
        });
}

void ScreenPhotographer::take(const Services& services, const std::vector<EffectScreen>& screens,
    std::function<void()> meanwhile, std::function<void(Result)> done, std::uint64_t signpost,
    std::vector<QWidget*> hidden)
{
    QElapsedTimer clock;
    clock.start();
    HiddenWindows restore(hidden);
    auto& signposts = Log::signposter();
    // The windows come back before `done` runs, so the caller's reaction to a failure finds them
    // on screen again.
    const auto fail = [&](Failure failure) {
        restore.showAgain();
        if (signposts.isEnabled())
            signposts.endInterval(kSignpost, signpost, "");
        done(unexpected(failure));
    };

    const auto listed = services.grabber->listDisplays();
    if (!listed) {
        fail(Failure::screenListFailed);
        return;
    }
    const qint64 listMs = clock.elapsed();

    // Runs between the list and the first grab; when the list fails, the return above comes first.
    if (meanwhile)
        meanwhile();

    Photos photos;
    // It is all or nothing: the first screen that fails ends the call, and photos already taken
    // are dropped.
    for (const EffectScreen& screen : screens) {
        const auto& ids = listed.value();
        if (std::find(ids.begin(), ids.end(), screen.displayID) == ids.end()) {
            fail(Failure::screenNotListed);
            return;
        }
        QImage image = services.grabber->grab(screen.displayID);
        if (image.isNull()) {
            fail(Failure::emptyPhoto);
            return;
        }
        const QSize wanted = pixelSize(screen);
        if (image.size() != wanted) {
            // The same screen at another pixel ratio scales; anything else
            // means the screen changed between the list and the grab, and a
            // picture of the wrong size must never reach an effect.
            const double ratioX = double(image.width()) / std::max(1, wanted.width());
            const double ratioY = double(image.height()) / std::max(1, wanted.height());
            // For a wanted size of 1920 by 1080, a grab of 3840 by 2160 has the ratios 2 and 2 and
            // is scaled, while 2560 by 1080 has 1.33 and 1 and is refused. The tolerance lets a
            // grab pass that is one pixel off through rounding. An empty wanted size is refused
            // here, after std::max has kept the divisions from dividing by zero.
            if (wanted.isEmpty() || std::abs(ratioX - ratioY) > 0.01) {
                fail(Failure::screenNotListed);
                return;
            }
            image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // isBlack() below reads four bytes per pixel, which this format provides.
        photos[screen.displayID] = image.convertToFormat(QImage::Format_RGB32);
    }
    // The windows are shown before the pictures are examined, to keep their absence short.
    restore.showAgain();

    for (const auto& [id, image] : photos) {
        if (isBlack(image)) {
            if (signposts.isEnabled())
                signposts.endInterval(kSignpost, signpost, "");
            done(unexpected(Failure::blackPhoto));
            return;
        }
    }
    // One measured total, so that the parts add up.
    const qint64 totalMs = clock.elapsed();
    // The photos' share is all the time after the list, so it includes `meanwhile`, any scaling
    // and the test for black.
    qCInfo(Log::effects()).noquote() << QStringLiteral("Photographed %1 screen(s) in %2 ms (screen list %3 ms, photos %4 ms)")
                                            .arg(photos.size())
                                            .arg(totalMs)
                                            .arg(listMs)
                                            .arg(totalMs - listMs);
    if (signposts.isEnabled())
        signposts.endInterval(kSignpost, signpost, "");
    done(std::move(photos));
}

// Formats other than the two 32-bit ones count as not black, as does an empty image. The fourth
// byte of a pixel is ignored.
bool ScreenPhotographer::isBlack(const QImage& image)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        return false;
    const int width = image.width();
    const int height = image.height();
    if (image.isNull() || width <= 0 || height <= 0)
        return false;
    // About 25 rows and 40 columns are sampled, starting half a step in. At 1920 by 1080 the steps
    // are 43 rows and 48 columns from row 21 and column 24, which makes 1000 samples, of which 950
    // must be black. Small images use a step of 1.
    const int rowStep = height < 50 ? 1 : height / 25;
    const int columnStep = width < 80 ? 1 : width / 40;
    std::size_t samples = 0;
    std::size_t black = 0;
    for (int row = height / 50; row < height; row += rowStep) {
        const uchar* line = image.constScanLine(row);
        for (int column = width / 80; column < width; column += columnStep) {
            const uchar* pixel = line + std::size_t(column) * 4;
            ++samples;
            if (pixel[0] <= 2 && pixel[1] <= 2 && pixel[2] <= 2)
                ++black;
        }
    }
    return double(black) / double(std::max<std::size_t>(samples, 1)) >= 0.95;
}

} // namespace quillet
