// The one redraw clock of a window's moving pictures: when it runs, which
// pictures it repaints, and when it stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "core/manual_clock.h"
#include "platform/fake/fake_window_visibility.h"
#include "previews/effect_preview_view.h"
#include "previews/preview_ticker.h"

namespace quillet {
namespace {

// Runs three rounds, because handling one event, such as a layout request, can post another that a
// single round might leave waiting.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class PreviewTickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.resize(400, 300);
        // The window owns the ticker, so the fixture keeps a plain pointer and must not delete it.
        ticker_ = new PreviewTicker(&window_, visibility_);
        auto* layout = new QVBoxLayout(&window_);
        scroll_ = new QScrollArea;
        layout->addWidget(scroll_);
        auto* column = new QWidget;
        auto* inner = new QVBoxLayout(column);
        // The lambda holds its own shared pointer to the clock, so the clock lives as long as a
        // view that still asks it the time.
        const auto now = [clock = clock_] { return clock->now(); };
        top_ = new EffectPreviewView(ScreenEffect::snowfall, now);
        rain_ = new EffectPreviewView(ScreenEffect::rainOnGlass, now);
        for (EffectPreviewView* view : {top_, rain_}) {
            view->setFixedSize(160, 100);
            inner->addWidget(view);
        }
        // Far enough below that scrolling to the end hides the first one.
        inner->insertSpacing(1, 600);
        scroll_->setWidget(column);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    // Repaints a number of ticks asked for.
    int updatesOver(int ticks)
    {
        // The counter runs on for the ticker's whole life, so the result is the difference across
        // these ticks.
        const int before = ticker_->updatesAsked();
        for (int i = 0; i < ticks; ++i)
            ticker_->tick();
        return ticker_->updatesAsked() - before;
    }

    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    // Declared before window_ and so destroyed after it: the ticker, a child of the window, goes
    // while the visibility it watches still exists.
    FakeWindowVisibility visibility_;
    QWidget window_;
    PreviewTicker* ticker_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    EffectPreviewView* top_ = nullptr;
    EffectPreviewView* rain_ = nullptr;
};

TEST_F(PreviewTickerTest, RunsOnlyWhileALivePictureShowsInAVisibleWindow)
{
    EXPECT_EQ(PreviewTicker::of(top_), ticker_);
    EXPECT_FALSE(ticker_->isRunning()) << "nothing is live yet";
    top_->setLive(true);
    EXPECT_TRUE(ticker_->isRunning());

    visibility_.setVisible(false); // minimised or covered
    EXPECT_FALSE(ticker_->isRunning());
    EXPECT_EQ(updatesOver(0), 0);
    visibility_.setVisible(true);
    EXPECT_TRUE(ticker_->isRunning());

    top_->setReduceMotion(true);
    EXPECT_FALSE(ticker_->isRunning()) << "a still picture runs no clock";
    top_->setReduceMotion(false);
    EXPECT_TRUE(ticker_->isRunning());

    window_.hide();
    EXPECT_FALSE(ticker_->isRunning());
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    EXPECT_TRUE(ticker_->isRunning());

    // The view is deleted while still live, without a setLive(false). The tick that follows must
    // cope with the missing view, and the clock is expected to be stopped after it.
    delete top_;
    top_ = nullptr;
    ticker_->tick();
    EXPECT_FALSE(ticker_->isRunning()) << "a picture that went is dropped";
}

TEST_F(PreviewTickerTest, RainRedrawsOnEveryOtherTickAndAPictureScrolledOutNotAtAll)
{
    top_->setLive(true);
    rain_->setLive(true);
    // Scrolling and layout have to settle before ticks are counted, since the count depends on
    // which pictures are in view. Here the snowfall gives one update a tick, 4 in all; rain in
    // view would add 2 more.
    settle();
    // The rain sits below the fold at first.
    EXPECT_EQ(updatesOver(4), 4);
    scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum());
    settle();
    // The next count means nothing unless the snowfall is out of view, so the test stops here if
    // it isn't.
    ASSERT_TRUE(top_->visibleRegion().isEmpty());
    EXPECT_EQ(updatesOver(4), 2) << "only the rain, at 15 Hz";
    EXPECT_TRUE(ticker_->isRunning()) << "out of view is still subscribed";
}

TEST_F(PreviewTickerTest, FixedFramesAreDrawnOnceAndDroppedWhenTheWindowCloses)
{
    // A picture that isn't live paints a fixed frame from the ticker's cache, so the second
    // repaint adds no draw.
    top_->setLive(false);
    top_->repaint();
    top_->repaint();
    EXPECT_EQ(ticker_->cache().draws(), 1);
    // The rain has to be scrolled into view first, as a widget that is wholly clipped gets no
    // paint event from repaint().
    scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum());
    rain_->repaint();
    EXPECT_EQ(ticker_->cache().draws(), 2);
    EXPECT_EQ(ticker_->cache().count(), 2u);
    window_.close();
    EXPECT_EQ(ticker_->cache().count(), 0u);
    EXPECT_EQ(ticker_->cache().bytes(), 0u);
}

} // namespace
} // namespace quillet
