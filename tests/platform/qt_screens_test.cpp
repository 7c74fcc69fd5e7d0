/*
 * Compares the screen list with what Qt reports for the primary screen, then checks the ids
 * derived from output names. It needs a running QGuiApplication and takes the primary screen to be
 * the first entry.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/linux/qt_screens.h"

namespace quillet {

TEST(QtScreens, DescribesEachScreenInYUpCoordinatesWithoutANotch)
{
    QtScreens screens;
    const auto all = screens.screens();
    ASSERT_FALSE(all.empty());
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect g = primary->geometry();
    const ScreenInfo& first = all.front();
    EXPECT_EQ(first.name, primary->name().toStdString());
    EXPECT_DOUBLE_EQ(first.frame.minX, g.x());
    // Qt counts y downwards, so the sign turns: a screen whose top is at y = 200 in Qt has its
    // maxY at -200.
    EXPECT_DOUBLE_EQ(first.frame.maxY(), -g.y()) << "the top edge in y-up terms";
    EXPECT_DOUBLE_EQ(first.frame.width, g.width());
    EXPECT_DOUBLE_EQ(first.frame.height, g.height());
    EXPECT_EQ(first.safeAreaTopInset, 0);
    EXPECT_FALSE(first.auxiliaryTopLeft);
    EXPECT_FALSE(first.auxiliaryTopRight);
    EXPECT_LE(first.visibleFrame.height, first.frame.height);
}

TEST(QtScreens, DisplayIdsFollowTheOutputName)
{
    EXPECT_EQ(QtScreens::displayIdOf("HDMI-1"), QtScreens::displayIdOf("HDMI-1"));
    EXPECT_NE(QtScreens::displayIdOf("HDMI-1"), QtScreens::displayIdOf("HDMI-2"));
    EXPECT_NE(QtScreens::displayIdOf("eDP-1"), QtScreens::displayIdOf("DP-1"));
}

} // namespace quillet
