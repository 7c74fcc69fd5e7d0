/*
 * Checks how a progress, a look and a few flags are turned into the light drawn around the notch.
 * The whole percent is worked out first, then the light made from live state, and then the light
 * made from a preview, which has no glide. Equality is tested as well, with lights and previews
 * that differ in a single optional field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/notch_light.h"
#include "core/notch_preview.h"

namespace quillet {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NotchLightTest, WholePercent)
{
    struct Row {
        double x;
        int percent;
    };
    // The percent is cut off, not rounded: 0.29 * 100 falls just below 29 in floating point and
    // gives 28. Infinity counts as 0, whereas a finite 1.7 is held at 100.
    const Row rows[] {{kNaN, 0}, {kInf, 0}, {-0.5, 0}, {0, 0}, {0.0149, 1}, {0.15, 15}, {0.29, 28}, {0.9, 90},
        {0.999, 99}, {1.0, 100}, {1.7, 100}};
    for (const Row& r : rows)
        EXPECT_EQ(wholePercent(r.x), r.percent) << r.x;
}

TEST(NotchLightTest, MadeFromTheDisplay)
{
    using T = NotchLight::Tone;
    struct Row {
        double progress;
        bool still, paused;
        std::optional<double> glide;
        int step;
        double lightProgress;
        std::optional<double> lightGlide;
    };
    // A still light takes its progress from the whole percent, 0.45 for 0.456, and drops the
    // glide. A moving one keeps the exact progress. NaN loses the glide too, since there is no
    // known start, while 1.4 is clamped to 1 and keeps it.
    const Row rows[] {
        {0.456, false, false, 300.0, 45, 0.456, 300.0},
        {0.456, true, false, 300.0, 45, 0.45, std::nullopt},
        {kNaN, false, false, 300.0, 0, 0, std::nullopt},
        {1.4, false, false, 5.0, 100, 1, 5.0},
        {0.3, false, true, std::nullopt, 30, 0.3, std::nullopt},
    };
    for (const Row& r : rows) {
        const auto light = NotchLight::make(OutlineLook::rainbow, r.still, {r.progress, T::focus, r.paused}, r.glide);
        ASSERT_TRUE(light);
        EXPECT_EQ(light->look, OutlineLook::rainbow);
        EXPECT_EQ(light->step, r.step);
        EXPECT_DOUBLE_EQ(light->progress, r.lightProgress);
        EXPECT_EQ(light->glide, r.lightGlide);
        EXPECT_EQ(light->tone, T::focus);
        EXPECT_EQ(light->still, r.still);
        EXPECT_EQ(light->flows, !r.paused);
    }
    // Without a look there is nothing to draw, whatever the other arguments say.
    EXPECT_EQ(NotchLight::make(std::nullopt, false, {0.5, T::focus, false}, 10.0), std::nullopt);
}

TEST(NotchLightTest, MadeFromAPreview)
{
    NotchPreview preview {NotchPreview::Effect::line, OutlineLook::wick, Companion::tea, 0.15, NotchLight::Tone::focus,
        true};
    auto light = preview.light();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->step, 15);
    EXPECT_DOUBLE_EQ(light->progress, 0.15);
    EXPECT_TRUE(light->flows);
    EXPECT_TRUE(light->still);
    EXPECT_EQ(light->glide, std::nullopt);
    preview.progress = 0.9;
    EXPECT_EQ(preview.light()->step, 90);
    EXPECT_DOUBLE_EQ(preview.light()->progress, 0.9);
    // The look is still set; the effect alone decides that no light is made.
    preview.effect = NotchPreview::Effect::none;
    EXPECT_EQ(preview.light(), std::nullopt);

    NotchPreview other = preview;
    other.companion = std::nullopt;
    EXPECT_NE(other, preview);
    EXPECT_EQ(toString(NotchPreview::Effect::none), "none");
}

TEST(NotchLightTest, AMissingGlideIsNotAPresentOne)
{
    const auto a = NotchLight::make(OutlineLook::ruby, false, {0.5, NotchLight::Tone::focus, false}, std::nullopt);
    const auto b = NotchLight::make(OutlineLook::ruby, false, {0.5, NotchLight::Tone::focus, false}, 60.0);
    // The two agree in everything but the glide, so this fails if equality leaves that field out.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a);
}

} // namespace
} // namespace quillet
