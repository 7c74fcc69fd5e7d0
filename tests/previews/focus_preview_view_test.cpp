// The line and companion pictures in their widget on a real offscreen
// window: 15-Hz repaints on the window's ticker while live, none under
// Reduce Motion or while hidden, and the drawing clipped to its corners.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "core/manual_clock.h"
#include "platform/fake/fake_window_visibility.h"
#include "previews/focus_preview_view.h"
#include "previews/preview_ticker.h"

namespace quillet {
namespace {

// Puts both kinds of view in one shown window with a ticker that the tests can step by hand. The
// views are not handed the ticker here; the tests ask it which views are subscribed and how many
// updates it has requested.
class FocusPreviewViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticker_ = new PreviewTicker(&window_, visibility_);
        auto* layout = new QVBoxLayout(&window_);
        // The lambda holds its own shared pointer to the clock, so the clock lives as long as the
        // view can ask for the time.
        line_ = new FocusPreviewView(OutlineLook::moonlight, [clock = clock_] { return clock->now(); }, [] { return 8e8; });
        companion_ = new FocusPreviewView(Companion::fish);
        for (FocusPreviewView* view : {line_, companion_}) {
            // The drawing test reads fixed pixels such as (239, 121) and row 61, so they depend on
            // this size.
            view->setFixedSize(240, 122);
            layout->addWidget(view);
        }
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    // Returns the growth of the counter, so requests made earlier do not matter. No event loop
    // runs between the ticks, so a timer cannot slip in extra ones.
    int updatesOver(int ticks)
    {
        const int before = ticker_->updatesAsked();
        for (int i = 0; i < ticks; ++i)
            ticker_->tick();
        return ticker_->updatesAsked() - before;
    }

    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(Duration::seconds(50));
    FakeWindowVisibility visibility_;
    // Declared after the clock and the visibility fake, so it is destroyed before them and takes
    // the laid-out views with it.
    QWidget window_;
    PreviewTicker* ticker_ = nullptr;
    FocusPreviewView* line_ = nullptr;
    FocusPreviewView* companion_ = nullptr;
};

TEST_F(FocusPreviewViewTest, LiveAtFifteenHertzAndNoneUnderReduceMotion)
{
    EXPECT_FALSE(ticker_->isRunning()) << "still pictures draw once";
    line_->setLive(true);
    companion_->setLive(true);
    EXPECT_TRUE(ticker_->isSubscribed(line_));
    EXPECT_TRUE(ticker_->isSubscribed(companion_));
    // Each view updates on 5 of the 10 ticks, which makes 10 for the two.
    EXPECT_EQ(updatesOver(10), 10) << "two pictures, every other tick";

    DisplayOptions still;
    still.reduceMotion = true;
    line_->setDisplayOptions(still);
    companion_->setDisplayOptions(still);
    EXPECT_FALSE(ticker_->isRunning());
    EXPECT_DOUBLE_EQ(line_->line()->progress({clock_->now(), 8e8, true, still}), 0.6);

    // Only the line gets its motion back. The companion is still under Reduce Motion, so hiding
    // the line leaves no subscriber and the ticker must stop.
    line_->setDisplayOptions({});
    EXPECT_TRUE(ticker_->isSubscribed(line_));
    line_->hide();
    EXPECT_FALSE(ticker_->isSubscribed(line_));
    EXPECT_FALSE(ticker_->isRunning());
}

TEST_F(FocusPreviewViewTest, DrawsClippedToItsCorners)
{
    const QImage line = line_->grab().toImage();
    const QImage companion = companion_->grab().toImage();
    const QColor ground = window_.palette().color(QPalette::Window);
    // The corner pixel shows the window behind; the edge's middle shows the picture.
    EXPECT_EQ(line.pixelColor(0, 0).rgb(), ground.rgb());
    EXPECT_NE(line.pixelColor(0, 61).rgb(), ground.rgb());
    EXPECT_EQ(companion.pixelColor(239, 121).rgb(), ground.rgb());
    EXPECT_EQ(companion.pixelColor(0, 61), QColor(Qt::black));
    // Stops the test here if there is no companion picture, because the next line follows the
    // pointer.
    ASSERT_TRUE(companion_->companion());
    EXPECT_EQ(companion_->companion()->companion(), Companion::fish);
}

} // namespace
} // namespace quillet
