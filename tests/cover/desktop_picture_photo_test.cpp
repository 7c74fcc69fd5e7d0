// The desktop picture behind overlay effects: every fault of its source ends
// the photo with its own words, a picture comes out softened, and the cover
// screens take it only for an overlay effect with the knob raised.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <memory>

#include "cover/break_cover_backdrop.h"
#include "cover/break_cover_screens.h"
#include "cover/break_cover_words.h"
#include "cover/desktop_picture_photo.h"
#include "platform/fake/fake_cover_window_system.h"
#include "platform/fake/fake_desktop_picture.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"

namespace quillet {
namespace {

const QString kEffects = QStringLiteral("effects");

DesktopPicturePhoto::Screen screenOf(std::uint32_t id, double scale)
{
    DesktopPicturePhoto::Screen s;
    s.place.displayID = id;
    s.place.place.width = 60;
    s.place.place.height = 40;
    s.place.scale = scale;
    // Sizes are given in points and the area in pixels: a scale of 2 turns 60 x 40 into 120 x 80.
    s.area = QRect(0, 0, int(60 * scale), int(40 * scale));
    return s;
}

// Left half one colour, right half another.
QImage split(const QColor& left, const QColor& right)
{
    // The colours meet at half the width: column 59 is the last of the left one, column 60 the
    // first of the right.
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixelColor(x, y, right);
    return image;
}

// The first seven rows are failures reported by the source, which must come through unchanged. In
// the last two the source succeeds, and capture itself turns down what it was given: a null image
// and an all-black one.
TEST(DesktopPicturePhoto, EveryFaultOfTheSourceEndsThePhotoWithItsOwnWords)
{
    using F = DesktopPicture::Failure;
    QImage black(120, 80, QImage::Format_RGB32);
    black.fill(Qt::black);
    struct Row {
        Expected<QImage, F> answer;
        const char* words;
    };
    const Row rows[] = {
        {unexpected(F::noPicture), "no wallpaper window on this screen"},
        {unexpected(F::pixmapGone), "the desktop picture's pixmap is gone"},
        {unexpected(F::wrongDepth), "the desktop picture's pixmap has no colour depth we read"},
        {unexpected(F::wrongSize), "the desktop picture's pixmap has an unusable size"},
        {unexpected(F::fileTooLarge), "the desktop picture file is too large"},
        {unexpected(F::fileUnreadable), "the desktop picture file cannot be read"},
        {unexpected(F::settingsTimedOut), "the desktop's picture setting did not answer in time"},
        {QImage(), "the photo came back empty"},
        {black, "the photo came back black"},
    };
    for (const Row& row : rows) {
        FakeDesktopPicture source;
        source.answer = row.answer;
        const auto result = DesktopPicturePhoto::capture(source, {screenOf(1, 2)});
        // Ends the test if a capture succeeded, since the next line reads an error that exists
        // only in a failed result.
        ASSERT_FALSE(result) << row.words;
        EXPECT_EQ(DesktopPicturePhoto::describe(result.error()), row.words);
    }
}

TEST(DesktopPicturePhoto, APictureComesOutAtTheScreensSizeSoftened)
{
    LogCapture log;
    FakeDesktopPicture source;
    source.answer = split(QColor(200, 40, 40), QColor(40, 40, 200));
    const auto result = DesktopPicturePhoto::capture(source, {screenOf(1, 2), screenOf(2, 1)});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 2u);
    // Results are looked up by display id and not by position, so 1 here is the first screen's id.
    const QImage& sharp = result->at(1);
    EXPECT_EQ(sharp.size(), QSize(120, 80));
    // The source gives the same 120 x 80 picture to both screens. The one with scale 1 must still
    // come out at 60 x 40.
    EXPECT_EQ(result->at(2).size(), QSize(60, 40));
    ASSERT_EQ(source.asked.size(), 2u);
    EXPECT_EQ(source.asked[0], QRect(0, 0, 120, 80));
    // Sigma = scale x 0.5 px: the seam is soft over a pixel or two, the halves keep their colours.
    EXPECT_EQ(sharp.pixelColor(10, 40), QColor(200, 40, 40));
    EXPECT_EQ(sharp.pixelColor(110, 40), QColor(40, 40, 200));
    // The last column of the left half. Softening mixes in blue from its neighbour, so red falls
    // below 200 and blue rises above 40. Columns 10 and 110 lie too far from the seam to change.
    const QColor seam = sharp.pixelColor(59, 40);
    EXPECT_LT(seam.red(), 200);
    EXPECT_GT(seam.blue(), 40);
    bool logged = false;
    // The line goes on with a measured time, so only its beginning can be compared.
    for (const QString& line : log.messages(kEffects))
        logged = logged || line.startsWith(QStringLiteral("Break cover: wallpaper of 2 screen(s) in "));
    EXPECT_TRUE(logged);

    // Two screens, the second failing: nothing is given for the first either.
    class SecondFails final : public DesktopPicture {
    public:
        int calls = 0;
        Expected<QImage, Failure> picture(const QRect&, const QSize& pixels) override
        {
            // The first screen gets a good picture and the second fails, so the test can tell a
            // partial result from none.
            if (++calls == 2)
                return unexpected(Failure::pixmapGone);
            return split(Qt::red, Qt::blue).scaled(pixels);
        }
    } second;
    EXPECT_FALSE(DesktopPicturePhoto::capture(second, {screenOf(1, 1), screenOf(2, 1)}));

    FakeDesktopPicture unused;
    const auto none = DesktopPicturePhoto::capture(unused, {});
    // No screens is a success with an empty result, not a failure, and the source is not needed
    // for it.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(log.messages(kEffects).back().startsWith(QStringLiteral("Break cover: wallpaper of 0 screen(s) in ")));
}

class CoverWallpaper : public ::testing::Test {
protected:
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        // The fake screen takes the name and size of the primary screen Qt really has, so the
        // cover's windows have a matching screen to stand on.
        ScreenInfo info = FakeScreens::plain(0, 0, screen->geometry().width(), screen->geometry().height(), 7);
        info.name = screen->name().toStdString();
        screens->set({info});
        source->answer = split(QColor(30, 160, 90), QColor(160, 90, 30));
    }

    std::unique_ptr<BreakCoverScreens> cover(const LookTable& look)
    {
        BreakCoverScreens::Services services;
        services.screens = screens;
        services.windowSystem = std::make_shared<FakeCoverWindowSystem>();
        services.clock = schedule.clock();
        services.schedule = schedule.schedule();
        services.desktopPicture = source;
        // The table is handed over by address, so it has to outlive the screens. A test with its
        // own table declares it before them.
        services.look = &look;
        return std::make_unique<BreakCoverScreens>(services);
    }
    void putUp(BreakCoverScreens& screens, CoverLevel level)
    {
        BreakCoverScreens::Build b;
        b.atOnce = true;
        b.level = level;
        b.words = &words;
        screens.putUp(b);
        // Runs what the build has put on the schedule for now. Without it, work that is already
        // due would wait until the clock was moved.
        schedule.runDue();
    }

    LogCapture log;
    ManualSchedule schedule {std::make_shared<ManualClock>(Duration::seconds(100))};
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakeDesktopPicture> source = std::make_shared<FakeDesktopPicture>();
    BreakCoverWords words;
};

TEST_F(CoverWallpaper, WithTheDefaultKnobsNoDesktopPictureIsEverTaken)
{
    auto screens = cover(LookTable::standard());
    for (const CoverLevel level : {CoverLevel::overlay, CoverLevel::blur, CoverLevel::effectOnly}) {
        putUp(*screens, level);
        BreakCoverTimeline::Levels levels;
        // The timeline asks for the wallpaper in full, so an opacity of 0 must come from the knob
        // and not from the level.
        levels.wallpaper = 1;
        screens->applyLevels(levels, 0);
        EXPECT_EQ(screens->backdropOf(0)->wallpaperOpacity(), 0);
    }
    EXPECT_TRUE(source->asked.empty());
    // A capture logs this line even for zero screens, so its absence shows that none was tried.
    for (const QString& line : log.messages(kEffects))
        EXPECT_FALSE(line.startsWith(QStringLiteral("Break cover: wallpaper of"))) << line.toStdString();
}

TEST_F(CoverWallpaper, WithTheKnobRaisedOverlayEffectsStandOnTheDesktopPictureOncePerShowing)
{
    LookTable look;
    look.knobs[LookKnob::wallpaperMost] = 0.6;
    auto screens = cover(look);
    putUp(*screens, CoverLevel::blur);
    EXPECT_TRUE(source->asked.empty()) << "not for an effect over the blur";

    putUp(*screens, CoverLevel::overlay);
    // One fake screen, so one picture is asked for.
    ASSERT_EQ(source->asked.size(), 1u);
    ASSERT_TRUE(screens->wallpapers());
    BreakCoverBackdrop* backdrop = screens->backdropOf(0);
    EXPECT_FALSE(backdrop->wallpaper().isNull());
    BreakCoverTimeline::Levels levels;
    levels.wallpaper = 0.5;
    screens->applyLevels(levels, 0);
    // The timeline's level is multiplied by the knob: 0.5 x 0.6 = 0.3. The knob is the most the
    // wallpaper can reach.
    EXPECT_NEAR(backdrop->wallpaperOpacity(), 0.3, 1e-6);

    // A rebuild in the same showing reuses it; a new showing takes it afresh.
    putUp(*screens, CoverLevel::overlay);
    EXPECT_EQ(source->asked.size(), 1u);
    // The backdrop is fetched again after the rebuild instead of using the earlier pointer, which
    // may belong to the windows before it.
    EXPECT_FALSE(screens->backdropOf(0)->wallpaper().isNull());
    // These two calls together end the showing. The rebuild above made neither, so it kept its
    // picture. The source's new answer then makes a fresh request visible in the result as well as
    // in the count.
    screens->removeAll();
    screens->dropStills();
    source->answer = unexpected(DesktopPicture::Failure::pixmapGone);
    putUp(*screens, CoverLevel::overlay);
    EXPECT_EQ(source->asked.size(), 2u);
    EXPECT_TRUE(log.contains(kEffects,
        QStringLiteral("Break cover: no wallpaper (the desktop picture's pixmap is gone); the live blur alone")));
    EXPECT_TRUE(screens->backdropOf(0)->wallpaper().isNull()) << "drawn without it";
    // A failed photo leaves no old set behind: the cover still goes up, with the blur alone.
    EXPECT_FALSE(screens->wallpapers());
}

} // namespace
} // namespace quillet
