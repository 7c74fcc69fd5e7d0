/*
 * Drives the view that draws the cover's words and checks its geometry, its painted pixels, the
 * areas it repaints, its clicks and its accessible elements. A test changes the shared words or
 * the clock value in Cover, then reads the view's rectangles and texts, or renders the view over
 * black and measures the bright pixels. Expected places are layout numbers multiplied by k, the
 * scale that follows the view's size. Clicks and the accessible press come back through a callback
 * that raises a counter. Two tests show a real window, and these must drain the event queue before
 * they judge what was painted or pressed.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QTest>

#include <memory>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "cover/break_cover_esc_key.h"
#include "cover/break_cover_fonts.h"
#include "cover/break_cover_words_view.h"
#include "notch/round_bars.h"
#include "tests/support/renders.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::renderWidget;

// Full strength for each of the levels. Tests that need one part dimmed copy this and lower a
// single field, so the rest of the picture stays as it was.
const BreakCoverTimeline::Levels kAllShown {1, 1, 1, 1, 1, 1, 1};
// Zero point of the view's clock. A break end set to this plus 65 seconds has 65 seconds left
// until a test moves the clock.
const WallDate kStart {800000000};

// Records where a widget paints. The regions are copied out because the event is gone once it has
// been delivered.
struct PaintLog : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        // False lets the event go on to the widget. Returning true would swallow the paint, and
        // the view would never draw.
        return false;
    }
};

void settle()
{
    // Handling one event can post another, such as a repaint after a changed text, so the queue is
    // drained more than once.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TimerDisplay roundsOf(std::int64_t done, std::int64_t target)
{
    const FocusEngine engine(std::make_shared<ManualClock>(), FocusPlan::standard());
    TimerDisplay display(engine, done, target);
    // Set by hand to cover a full, a partly filled and an empty segment in one picture: two at 1,
    // one at 0.4, one at 0.
    display.segments = {1, 1, 0.4, 0};
    return display;
}

// The words and one screen's view of them, on a clock the test moves.
struct Cover {
    // Declared before the view, which is built on these words. Members are destroyed in reverse
    // order, so the view goes first and the words outlive it.
    BreakCoverWords words;
    WallDate now = kStart;
    int ends = 0;
    std::unique_ptr<BreakCoverWordsView> view;

    explicit Cover(QSize screen = {1920, 1080}, bool quote = true, const BreakCoverFonts* fonts = nullptr)
    {
        words.setLevels(kAllShown);
        words.setShowsQuote(quote);
        words.setBreakSeconds(300);
        // Both callbacks capture this Cover, so it must stay where it was made: a moved copy would
        // leave them counting and reading the time in the old object. No break end is set here, so
        // the timer shows the length of 300 seconds, "5:00", until a test sets one.
        view = std::make_unique<BreakCoverWordsView>(words, [this] { ++ends; }, nullptr, [this] { return now; }, fonts);
        view->resize(screen);
    }
    QImage render(const QString& name)
    {
        // Over black, a pixel's brightness comes from what the view painted and not from a
        // background, which the pixel counts below rely on.
        const QImage image = renderWidget(*view, Qt::black);
        testing::saveRender(image, QStringLiteral("words_") + name);
        return image;
    }
};

// The box around the pixels brighter than `least` in `area`.
QRect brightBox(const QImage& image, const QRect& area, int least = 180)
{
    // Starts as a null rectangle. Uniting a null rectangle with another gives the other, so the
    // first bright pixel sets the box and later ones widen it. With no bright pixel the result
    // stays empty, which callers can test. Red alone stands for brightness.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qRed(image.pixel(x, y)) > least)
                box |= QRect(x, y, 1, 1);
    return box;
}

int brightCount(const QImage& image, const QRect& area, int least = 180)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qRed(image.pixel(x, y)) > least;
    // The comparison adds 1 or 0. A pixel exactly at `least` is not counted.
    return n;
}

TEST(BreakCoverWordsView, TheCountdownStandsWhereTheMetricsSay)
{
    // 1080 pixels high: k = 1.35, the timer 121.5 high, its centre at 467.1.
    Cover cover;
    // A started second counts whole: 299.2 seconds left read as 300, so "5:00" and not "4:59".
    cover.words.setBreakEndsAt(kStart.plusSeconds(299.2));
    EXPECT_EQ(cover.view->shownTimerText(), QStringLiteral("5:00"));
    const BreakCoverWordsLayout layout = cover.view->layout();
    EXPECT_DOUBLE_EQ(layout.k, 1.35);
    EXPECT_NEAR(cover.view->timerRect().center().x(), 960, 1e-9);
    EXPECT_NEAR(cover.view->timerRect().center().y(), 467.1, 1e-9);

    const QImage image = cover.render(QStringLiteral("countdown"));
    // Centred on x 960, as (560 + 1360) / 2, so it does not favour either side. Its last row is
    // 569, above the quote's top at 446 x 1.35 = 602.1, so the quote's words cannot stretch the
    // box.
    const QRect ink = brightBox(image, QRect(560, 330, 800, 240));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 960, 6);
    // Digits do not fill their font's line evenly above and below, so the ink may sit off the
    // centre by 0.12 of the font size, about 15 pixels here.
    EXPECT_NEAR(ink.center().y(), 467.1, 0.12 * layout.timerFontSize);
    // Digits of a 122-pixel font: more than half of it high, about four digits wide.
    EXPECT_GT(ink.height(), 0.5 * layout.timerFontSize);
    EXPECT_LT(ink.height(), 0.95 * layout.timerFontSize);
    EXPECT_GT(ink.width(), 1.2 * layout.timerFontSize);
}

TEST(BreakCoverWordsView, WithNothingBelowTheTimerAndPatchSitAt400k)
{
    Cover cover({1280, 800}, false);
    // At 800 pixels high k is 1, so 400k is 400. With a quote or rounds below it, the timer stands
    // higher, at 346k.
    EXPECT_NEAR(cover.view->timerRect().center().y(), 400, 1e-9);
    EXPECT_NEAR(cover.view->patchRect().center().y(), 400, 1e-9);
    EXPECT_TRUE(cover.view->quoteRect().isEmpty());
    EXPECT_TRUE(cover.view->roundsRect().isEmpty());
    EXPECT_EQ(cover.view->shownTimerText(), QStringLiteral("5:00")) << "no end: the break's length";
    const QImage image = cover.render(QStringLiteral("alone"));
    // The strip covers rows 470 to 719. The Esc row starts at 735k, which is 735 here, so its
    // words stay out of the count.
    EXPECT_EQ(brightCount(image, QRect(0, 470, 1280, 250)), 0) << "nothing between the timer and the Esc row";
}

TEST(BreakCoverWordsView, TheDigitsNeverChangeTheTimersWidth)
{
    Cover cover;
    cover.words.setBreakSeconds(480);
    // "8:00" and "1:11" have the same number of characters but digits of very different natural
    // widths. Equal widths mean the timer's rectangle does not follow the digits shown, so the
    // countdown does not shift sideways as it runs.
    const double eight = cover.view->timerRect().width();
    cover.words.setBreakSeconds(71);
    EXPECT_EQ(cover.view->shownTimerText(), QStringLiteral("1:11"));
    EXPECT_DOUBLE_EQ(cover.view->timerRect().width(), eight);
}

TEST(BreakCoverWordsView, APassingSecondRepaintsOnlyTheTimer)
{
    Cover cover;
    // Real time drives this test: the view's clock is set again and again from the elapsed
    // milliseconds, so it keeps pace with whatever wakes the view.
    QElapsedTimer clock;
    clock.start();
    // The clock runs on from just before a schedule entry (0.05 s after a whole second).
    cover.words.setBreakEndsAt(kStart.plusSeconds(65.02));
    cover.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cover.view.get()));
    cover.now = kStart.plusSeconds(clock.elapsed() / 1000.0);
    // The window's first paints must be over before the filter goes in, or they would be logged as
    // repaints.
    settle();

    PaintLog log;
    // The log is declared after the cover and so is destroyed before it. A destroyed QObject drops
    // out as an event filter, so the view is not left calling a dead one.
    cover.view->installEventFilter(&log);
    // The controller writes the same words ten times a second: nothing is repainted.
    for (int i = 0; i < 10; ++i) {
        // The view's clock stands still through this loop, so the shown second cannot change and a
        // repaint could come only from the rewritten words. Settling on each pass gives a wrongly
        // requested repaint the chance to be logged.
        cover.words.setLevels(kAllShown);
        cover.words.setEscapeShown(true);
        settle();
    }
    EXPECT_TRUE(log.regions.empty());
    const QString before = cover.view->shownTimerText();

    ASSERT_TRUE(testing::becomes([&] {
        // The condition also moves the clock: without this line, polling would wait for a second
        // that never passes.
        cover.now = kStart.plusSeconds(clock.elapsed() / 1000.0);
        return cover.view->shownTimerText() != before;
    }));
    settle();
    ASSERT_FALSE(log.regions.empty());
    // The margin of 20 pixels leaves room for glyph edges and for rounding out to whole pixels. A
    // repaint of the whole view would still fall far outside it.
    const QRect timerArea = cover.view->timerRect().adjusted(-20, -20, 20, 20).toAlignedRect();
    for (const QRegion& region : log.regions)
        EXPECT_TRUE(timerArea.contains(region.boundingRect())) << "a paint outside the timer";
    EXPECT_LT(log.regions.front().boundingRect().width(), cover.view->width() / 3);
}

TEST(BreakCoverWordsView, TheEscRowAndItsKeyStandWhereTheMetricsSay)
{
    Cover cover;
    const QRectF row = cover.view->escRowRect();
    EXPECT_NEAR(row.top(), 735 * 1.35, 1e-9);
    EXPECT_NEAR(row.center().x(), 960, 1e-9);
    const QRectF key = cover.view->escKeyRect();
    EXPECT_EQ(key.size(), QSizeF(54, 32));
    EXPECT_NEAR(key.center().y(), row.center().y(), 1e-9);

    const QImage image = cover.render(QStringLiteral("esc_row"));
    // Converting to int cuts fractions off: the top, 992.25, becomes 992. The 4 extra rows make up
    // for what the cut takes from the lower edge.
    const QRect band = QRect(0, int(row.top()), 1920, int(row.height()) + 4);
    EXPECT_GT(brightCount(image, band), 150) << "PRESS, esc and TO END BREAK";
    // QRect's bottom is the last row inside it. This area starts 12 rows below that and ends at
    // row 1079, the last of the picture.
    EXPECT_EQ(brightCount(image, QRect(0, band.bottom() + 12, 1920, 1080 - band.bottom() - 12)), 0);
    // Words on both sides of the key, the key's label in it.
    EXPECT_GT(brightCount(image, QRect(int(row.left()), band.top(), int(key.left() - row.left()) - 2, band.height())), 20);
    // The 2 pixels of distance keep the key's own rim from being counted as words.
    EXPECT_GT(brightCount(image, QRect(int(key.right()) + 2, band.top(), int(row.right() - key.right()), band.height())), 20);
    // Cuts the 54 x 32 key down to about 38 x 20, so the label is counted and the rim is not.
    EXPECT_GT(brightCount(image, key.adjusted(8, 6, -8, -6).toAlignedRect()), 10);
    // The face between the label and the rim is the cap's grey-blue.
    const QRgb face = image.pixel(QPointF(key.left() + 4, key.center().y()).toPoint());
    EXPECT_GT(qBlue(face), qRed(face));
    EXPECT_GT(qBlue(face), 40);
}

TEST(BreakCoverWordsView, TheDrawnKeyEndsTheBreakOnlyWhileItShows)
{
    // Fades move only when the test steps them, so an opacity can be read part way through without
    // waiting.
    testing::ManualAnimations animations;
    Cover cover;
    const QPoint key = cover.view->escKeyRect().center().toPoint();
    QTest::mouseClick(cover.view.get(), Qt::LeftButton, {}, key);
    EXPECT_EQ(cover.ends, 1);
    // The key reaches 27 pixels to each side of its centre, so 200 to the right is well off it.
    QTest::mouseClick(cover.view.get(), Qt::LeftButton, {}, key + QPoint(200, 0));
    EXPECT_EQ(cover.ends, 1) << "beside the key";

    cover.words.setEscapeShown(false);
    // A step of 0 begins the fade without letting time pass. Clicks must stop from this moment and
    // not only once the row is gone.
    animations.step(0);
    EXPECT_FALSE(cover.view->takesEscClicks());
    QTest::mouseClick(cover.view.get(), Qt::LeftButton, {}, key);
    EXPECT_EQ(cover.ends, 1) << "a hiding row takes no clicks";
    animations.step(500);
    EXPECT_GT(cover.view->escapeRowOpacity(), 0.1);
    EXPECT_LT(cover.view->escapeRowOpacity(), 0.9);
    animations.step(600);
    // Compared exactly, not nearly: the fade has to land on 0 and leave no faint trace.
    EXPECT_EQ(cover.view->escapeRowOpacity(), 0);
    const QImage hidden = cover.render(QStringLiteral("esc_hidden"));
    EXPECT_EQ(brightCount(hidden, cover.view->escRowRect().toAlignedRect()), 0);

    cover.words.setEscapeShown(true);
    animations.step(0);
    animations.step(150);
    EXPECT_GT(cover.view->escapeRowOpacity(), 0.5) << "eased out";
    animations.step(200);
    EXPECT_EQ(cover.view->escapeRowOpacity(), 1);

    BreakCoverTimeline::Levels half = kAllShown;
    half.escape = 0.5;
    cover.words.setLevels(half);
    // The fade stands at 1 here, so the opacity is the timeline's level alone.
    EXPECT_DOUBLE_EQ(cover.view->escapeRowOpacity(), 0.5);
    half.escape = 0;
    cover.words.setLevels(half);
    QTest::mouseClick(cover.view.get(), Qt::LeftButton, {}, key);
    EXPECT_EQ(cover.ends, 1) << "an invisible row takes no clicks";
}

TEST(BreakCoverWordsView, TheQuoteStandsUnderTheTimerInItsMarks)
{
    Cover cover;
    const BreakCoverQuote quote = BreakCoverQuote::all()[3];
    cover.words.setQuote(quote);
    // The text is passed with its size because a view of characters need not end in a zero byte.
    EXPECT_EQ(cover.view->quoteText(), QChar(0x201C) + QString::fromUtf8(quote.text.data(), qsizetype(quote.text.size())) + QChar(0x201D));
    EXPECT_EQ(cover.view->nameText(), QStringLiteral("\u2014 ") + QString::fromUtf8(quote.name.data(), qsizetype(quote.name.size())));
    const QRectF block = cover.view->quoteRect();
    EXPECT_NEAR(block.top(), 446 * 1.35, 1e-9);
    EXPECT_LE(block.width(), 540 * 1.35);
    EXPECT_NEAR(block.center().x(), 960, 1);

    const QImage image = cover.render(QStringLiteral("quote"));
    EXPECT_GT(brightCount(image, block.toAlignedRect()), 200);
    // The divider: a faint line at 402k, brightest in its middle.
    const int y = int(402 * 1.35);
    // The row is 402 x 1.35 = 542.7, cut to 542. The second sample lies 78 pixels left of the
    // middle, where the line has to be dimmer.
    EXPECT_GT(qRed(image.pixel(960, y)), qRed(image.pixel(960 - 78, y)));
    EXPECT_GT(qRed(image.pixel(960, y)), 40);

    BreakCoverTimeline::Levels noQuote = kAllShown;
    noQuote.quote = 0;
    // The rectangle was taken while the quote showed, so the count looks at the very place where
    // the words had been.
    cover.words.setLevels(noQuote);
    EXPECT_EQ(brightCount(cover.render(QStringLiteral("quote_hidden")), block.toAlignedRect()), 0);
}

TEST(BreakCoverWordsView, ThePomodoroShowsTheDaysRounds)
{
    Cover cover({1920, 1080}, false);
    EXPECT_EQ(cover.view->roundBars(), nullptr);
    cover.words.setRounds(roundsOf(2, 8));
    RoundBars* bars = cover.view->roundBars();
    ASSERT_NE(bars, nullptr);
    // 486 is 360 x 1.35, so the bars scale with the view as the texts do.
    EXPECT_EQ(bars->geometry().width(), 486);
    EXPECT_EQ(bars->geometry().top(), 589);
    EXPECT_EQ(bars->fill(), QColor::fromRgbF(248 / 255.f, 157 / 255.f, 201 / 255.f, 1));
    EXPECT_NEAR(bars->track().alphaF(), 0.14, 0.01);
    EXPECT_EQ(cover.view->dayText(), cover.words.rounds()->dayText());
    // Same height as over a quote: 346k. Alone, the timer would stand at 400k, which is 540 here.
    EXPECT_NEAR(cover.view->timerRect().center().y(), 467.1, 1e-9) << "the timer moved up";

    const QImage image = cover.render(QStringLiteral("rounds"));
    const QRect barsArea = bars->geometry().adjusted(0, -1, 0, 1);
    int pink = 0;
    for (int y = barsArea.top(); y <= barsArea.bottom(); ++y)
        for (int x = barsArea.left(); x <= barsArea.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The fill colour 248, 157, 201 passes all three limits. White fails on green, so pale
            // text or a pale track does not count as pink.
            pink += qRed(p) > 200 && qGreen(p) < 180 && qBlue(p) > 160;
        }
    EXPECT_GT(pink, 100);
    // The limit is lowered from 180 to 120 so that dimmer text counts too.
    EXPECT_GT(brightCount(image, cover.view->roundsRect().toAlignedRect(), 120), 100) << "the day line";

    DisplayOptions contrast;
    contrast.increaseContrast = true;
    cover.words.setOptions(contrast);
    // Read through the pointer fetched earlier: a change of options restyles the bars already
    // standing.
    EXPECT_NEAR(bars->track().alphaF(), 0.38, 0.01);

    cover.words.setShowsQuote(true);
    EXPECT_EQ(cover.view->roundBars(), nullptr) << "a quote shows instead";
}

TEST(BreakCoverWordsView, ScreenReadersHearTheTimerAndCanPressTheKey)
{
    Cover cover;
    cover.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cover.view.get()));
    QAccessibleInterface* timer = nullptr;
    QAccessibleInterface* key = nullptr;
    for (QWidget* child : cover.view->findChildren<QWidget*>()) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(child);
        // A child may have no accessible interface, so null is skipped before its name is asked.
        if (!element)
            continue;
        if (element->text(QAccessible::Name) == QStringLiteral("Break time left"))
            timer = element;
        if (element->text(QAccessible::Name) == QStringLiteral("End break"))
            key = element;
    }
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(key, nullptr);
    // An accessible element gives its rectangle in global coordinates, so the timer's centre is
    // mapped from the view before the two are compared.
    const QPoint timerCentre = cover.view->mapToGlobal(cover.view->timerRect().center()).toPoint();
    EXPECT_LE((timer->rect().center() - timerCentre).manhattanLength(), 2);
    EXPECT_EQ(key->role(), QAccessible::Button);
    ASSERT_NE(key->actionInterface(), nullptr);
    key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Delivers what the press may have left in the queue before the count is read.
    settle();
    EXPECT_EQ(cover.ends, 1);
}

TEST(BreakCoverWordsView, FallsBackToDejaVuWithoutTheQuicksandFile)
{
    const BreakCoverFonts missing = BreakCoverFonts::load(QStringLiteral("/nonexistent/quicksand"));
    EXPECT_FALSE(missing.isQuicksand);
    EXPECT_EQ(missing.family, QStringLiteral("DejaVu Sans"));
    // The fallback keeps the weight it is asked for, while Quicksand below turns the same request
    // into bold.
    EXPECT_EQ(missing.font(20, QFont::DemiBold).weight(), QFont::DemiBold);

    Cover cover({1920, 1080}, true, &missing);
    cover.words.setBreakEndsAt(kStart.plusSeconds(61));
    const QImage image = cover.render(QStringLiteral("dejavu"));
    const QRect ink = brightBox(image, QRect(560, 330, 800, 240));
    EXPECT_NEAR(ink.center().x(), 960, 6);

    // The fallback checks above run on any machine. The rest needs the real font file, so the test
    // is skipped from here when it is not installed.
    if (!QFile::exists(QString::fromLatin1(BreakCoverFonts::kQuicksandFolder) + QStringLiteral("/Quicksand-Bold.ttf")))
        GTEST_SKIP() << "fonts-quicksand is not installed";
    const BreakCoverFonts quicksand = BreakCoverFonts::load(QString::fromLatin1(BreakCoverFonts::kQuicksandFolder));
    EXPECT_TRUE(quicksand.isQuicksand);
    EXPECT_EQ(quicksand.family, QStringLiteral("Quicksand"));
    EXPECT_EQ(quicksand.font(20, QFont::DemiBold).weight(), QFont::Bold) << "no semibold face";
}

} // namespace
} // namespace quillet
