/*
 * Plays the painted rain from the catalogue on a rig of two screens and judges it by the stage's
 * state and the surfaces' log lines. The surfaces take their time from the rig's schedule, so the
 * logged delay doesn't hang on the machine's speed. Events are processed after each advance, since
 * the pictures arrive through the event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include "effects/rain/rain_on_glass_surface.h"
#include "effects/scene_catalogue.h"
#include "platform/fake/log_capture.h"
#include "tests/effects/effect_stage_support.h"

namespace quillet {
namespace {

TEST(RainOnTheStage, PlaysOnEveryScreenFromTheCatalogueAndFadesOutWithTheShow)
{
    testing::StageRig rig;
    LogCapture log;
    EffectStage stage {rig.services()};
    // The pictures are painted at once; they still arrive through the event loop.
    const RainOnGlassSurface::Timing timing {
        rig.schedule.schedule(), rig.schedule.clock(), [](std::function<void()> job) { job(); }};
    SceneCatalogue::Makers makers;
    makers.paintedRain = RainOnGlassSurface::maker(rig.screens, timing);
    const SceneCatalogue catalogue(makers);

    stage.play(catalogue.makeScene({SceneKind::paintedRainOnGlass, false, std::nullopt}, false));
    ASSERT_TRUE(stage.isPlaying());
    EXPECT_EQ(stage.playingName(), "Rain on glass");
    EXPECT_EQ(stage.showScreenCount(), 2u);
    QCoreApplication::processEvents();
    rig.schedule.advanceSeconds(1);
    QCoreApplication::processEvents();

    stage.leave("the break began");
    EXPECT_FALSE(stage.isPlaying());
    // Twenty-five steps of 0.1 s make 2.5 s, time enough for the exit to end and the show to go.
    for (int i = 0; i < 25; ++i) {
        rig.schedule.advanceSeconds(0.1);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(stage.hasShow());

    int firsts = 0, stats = 0;
    const QRegularExpression drew(QStringLiteral("^Rain on glass drew (\\d+) frames, 30 fps$"));
    for (const QString& line : log.messages(QStringLiteral("effects"))) {
        firsts += line == QStringLiteral("Rain on glass first frame 0 ms after it was asked for");
        const auto match = drew.match(line);
        if (match.hasMatch()) {
            ++stats;
            // One second of play and 2.5 s of exit hold about 105 frames at 30 a second, so 100
            // means drawing went on through the fade.
            EXPECT_GE(match.captured(1).toInt(), 100);
        }
    }
    EXPECT_EQ(firsts, 2);
    EXPECT_EQ(stats, 2);
}

} // namespace
} // namespace quillet
