/*
 * Checks the preview's title, hint and dark patch by rendering the view over a plain ground and
 * counting pixels inside the rectangles the view reports. The words object holds title, tone,
 * options and level and signals real changes; the view draws from it, so tests set a level and
 * then render or watch for paints. The pixel statistics tell white ink, darkening and untouched
 * ground apart without comparing whole images.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>

#include <functional>

#include "cover/break_cover_preview_words.h"
#include "cover/break_cover_preview_words_view.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::renderWidget;

// A middling colour, so both white ink and the dark patch stand out from it. Its weighted
// brightness is about 107.
const QColor kGround(90, 110, 130);

struct Stats {
    int count = 0;      // pixels looked at
    int changed = 0;    // pixels that differ from the ground
    int whitish = 0;    // all channels above 200
    double meanLuma = 0;
};

// The area is rounded outwards to whole pixels and clipped to the image, so callers may pass one
// that runs past the edge. If nothing is left, the count and the mean are both 0 and no division
// takes place.
Stats statsOf(const QImage& image, const QRectF& area)
{
    Stats stats;
    const QRect box = area.toAlignedRect().intersected(image.rect());
    double luma = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ++stats.count;
            // Rounding in the blending is forgiven up to 2 per channel: a red of 92 still counts
            // as ground, 93 as changed.
            if (std::abs(c.red() - kGround.red()) > 2 || std::abs(c.green() - kGround.green()) > 2
                || std::abs(c.blue() - kGround.blue()) > 2)
                ++stats.changed;
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                ++stats.whitish;
            // The Rec. 709 weights, so green counts for most of the brightness and blue for
            // little.
            luma += 0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue();
        }
    stats.meanLuma = stats.count ? luma / stats.count : 0;
    return stats;
}

// Several passes, because handling one event can post another, as showing a widget leads to a
// later paint.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(BreakCoverPreviewWordsTest, TitleHintAndAnnouncementReadAsTheySay)
{
    EXPECT_EQ(BreakCoverPreviewWords::previewTitle(ScreenEffect::snowfall), QStringLiteral("Snowfall effect preview"));
    EXPECT_EQ(BreakCoverPreviewWords::previewTitle(ScreenEffect::redAlert), QStringLiteral("Red alert effect preview"));
    EXPECT_EQ(BreakCoverPreviewWords::hintText(), QStringLiteral("Click to dismiss"));
    EXPECT_EQ(BreakCoverPreviewWords::announcement(ScreenEffect::codeRain),
        QStringLiteral("Code rain effect preview. Click or press any key to close."));
}

TEST(BreakCoverPreviewWordsTest, OnlyARealChangeNotifies)
{
    BreakCoverTone darker;
    darker.strength = 0.9;
    DisplayOptions contrast;
    contrast.increaseContrast = true;
    const std::vector<std::pair<const char*, std::function<void(BreakCoverPreviewWords&)>>> writes {
        {"title", [](BreakCoverPreviewWords& w) { w.setTitle(QStringLiteral("Fireflies effect preview")); }},
        {"tone", [&](BreakCoverPreviewWords& w) { w.setTone(darker); }},
        {"options", [&](BreakCoverPreviewWords& w) { w.setOptions(contrast); }},
        {"level", [](BreakCoverPreviewWords& w) { w.setLevel(0.5); }},
    };
    for (const auto& [name, write] : writes) {
        BreakCoverPreviewWords words;
        int changes = 0;
        QObject::connect(&words, &BreakCoverPreviewWords::changed, [&] { ++changes; });
        // Written twice with the same value: the first call must signal and the second must not,
        // so exactly one change is expected.
        write(words);
        write(words);
        EXPECT_EQ(changes, 1) << name;
    }
    // The initial values written again change nothing.
    BreakCoverPreviewWords words;
    int changes = 0;
    QObject::connect(&words, &BreakCoverPreviewWords::changed, [&] { ++changes; });
    words.setTitle(QString());
    words.setTone(BreakCoverTone {});
    words.setOptions(DisplayOptions {});
    words.setLevel(0);
    EXPECT_EQ(changes, 0);
}

// The view refers to the words, so they are declared first: built before the view and destroyed
// after it.
struct Screen {
    BreakCoverPreviewWords words;
    BreakCoverPreviewWordsView view {words};

    Screen()
    {
        words.setTitle(BreakCoverPreviewWords::previewTitle(ScreenEffect::snowfall));
        // The height sets the scale k = 1080 / 800 = 1.35, which the spacing check relies on.
        view.resize(1920, 1080);
    }
};

TEST(BreakCoverPreviewWordsTest, AtLevelZeroNothingShows)
{
    Screen screen;
    const QImage image = renderWidget(screen.view, kGround);
    EXPECT_EQ(statsOf(image, image.rect()).changed, 0);
}

TEST(BreakCoverPreviewWordsTest, AtFullLevelTitleHintAndPatchStandTogetherAtTheCentre)
{
    Screen screen;
    screen.words.setLevel(1);
    const QImage image = renderWidget(screen.view, kGround);
    testing::saveRender(image, QStringLiteral("preview_words_snowfall"));
    const QRectF title = screen.view.titleRect();
    const QRectF row = screen.view.hintRowRect();

    // Both lines are centred across, the pair around the middle of the screen.
    EXPECT_NEAR(title.center().x(), 960, 1);
    EXPECT_NEAR(row.center().x(), 960, 1);
    EXPECT_NEAR((title.top() + row.bottom()) / 2, 540, 1);
    // 18 k between them.
    EXPECT_NEAR(row.top() - title.bottom(), 18 * 1080 / 800.0, 0.01);
    EXPECT_LT(title.bottom(), row.top());

    // White ink in the title, the hint's words and the drawn pointer.
    const Stats titleInk = statsOf(image, title);
    EXPECT_GT(titleInk.whitish, titleInk.count / 20);
    const Stats hintInk = statsOf(image, screen.view.hintTextRect());
    EXPECT_GT(hintInk.whitish, hintInk.count / 20);
    const Stats icon = statsOf(image, screen.view.iconRect());
    EXPECT_GT(icon.whitish, icon.count / 16);
    // Bounded on both sides: enough white to show that the pointer is drawn, but not so much that
    // its box is simply filled.
    EXPECT_LT(icon.whitish, icon.count * 3 / 4);

    // The patch darkens the middle, away from the words; the far corner is the ground.
    const QRectF patch = screen.view.patchRect();
    // A small strip on the middle row, a fifth of the way in from the patch's left edge, where the
    // patch is drawn but no words are.
    const QRectF beside(patch.left() + patch.width() * 0.2, 540 - 10, 60, 20);
    EXPECT_LT(statsOf(image, beside).meanLuma, statsOf(image, QRectF(0, 0, 40, 40)).meanLuma - 5);
    EXPECT_EQ(statsOf(image, QRectF(0, 0, 200, 200)).changed, 0);
    // Nothing is drawn outside the patch and the words.
    const QRectF drawn = patch.united(title).united(row).adjusted(-12, -12, 12, 12);
    EXPECT_EQ(statsOf(image, QRectF(0, 0, 1920, drawn.top())).changed, 0);
    EXPECT_EQ(statsOf(image, QRectF(0, drawn.bottom() + 1, 1920, 1080)).changed, 0);
}

TEST(BreakCoverPreviewWordsTest, HalfLevelAndHalfWindowFadeDrawTheSameFainterWords)
{
    Screen screen;
    screen.words.setLevel(1);
    const QImage full = renderWidget(screen.view, kGround);
    screen.words.setLevel(0.5);
    const QImage half = renderWidget(screen.view, kGround);
    // Back to the full level, so that the window fade alone does the dimming in the third picture.
    screen.words.setLevel(1);
    screen.view.setWindowFade(0.5);
    const QImage faded = renderWidget(screen.view, kGround);
    const QRectF title = screen.view.titleRect();
    EXPECT_GT(statsOf(full, title).whitish, 0);
    // Half-strength white over the grey never reaches full white.
    EXPECT_EQ(statsOf(half, title).whitish, 0);
    EXPECT_GT(statsOf(half, title).changed, statsOf(half, title).count / 2);
    // Level and window fade multiply: 0.5 of a full fade and a full level at 0.5 must give the
    // same patch.
    EXPECT_NEAR(statsOf(half, screen.view.patchRect()).meanLuma, statsOf(faded, screen.view.patchRect()).meanLuma, 1);
}

TEST(BreakCoverPreviewWordsTest, ALevelChangeRepaintsOnlyThePatchAndTheWords)
{
    struct PaintLog : QObject {
        std::vector<QRegion> regions;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                regions.push_back(static_cast<QPaintEvent*>(event)->region());
            // False lets the event go on to the view, so it still paints while being watched.
            return false;
        }
    } log;
    Screen screen;
    screen.view.show();
    settle();
    // Installed only after the first full paint has settled, so the log holds just the repaints
    // caused by the level change.
    screen.view.installEventFilter(&log);
    screen.words.setLevel(0.4);
    settle();
    ASSERT_FALSE(log.regions.empty());
    const QRect bounds = log.regions.back().boundingRect();
    EXPECT_TRUE(bounds.contains(screen.view.titleRect().toAlignedRect()));
    EXPECT_TRUE(bounds.contains(screen.view.patchRect().toAlignedRect()));
    // Two opposite corners lie outside the region; a plain update of the whole view would include
    // them both.
    EXPECT_FALSE(bounds.contains(QPoint(10, 10)));
    EXPECT_FALSE(bounds.contains(QPoint(1910, 1070)));
}

} // namespace
} // namespace quillet
