/*
 * Checks how a renderer string is sorted into the software or the standard preset, first with
 * plain strings and then with the preset read from a live GL context. The live part takes two
 * tests: one launches the RendererPresetOnDisplay tests on a separate display, and the launched
 * one skips itself unless it finds that it is running in that child.
 */
#include <gtest/gtest.h>

#include "effects/renderer_preset.h"
#include "platform/fake/log_capture.h"
#include "tests/effects/gl_test_support.h"

namespace quillet {
namespace {

TEST(RendererPreset, SoftwareRasterisersTakeTheSoftwarePreset)
{
    struct Case {
        const char* renderer;
        RendererPreset::Kind kind;
    };
    // "LLVM" alone must not count as software: the Radeon string contains it and stays standard.
    // Case doesn't matter, and an empty string falls to standard.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RendererPreset::Kind::software},
        {"Gallium 0.4 on softpipe", RendererPreset::Kind::software},
        {"Software Rasterizer (swrast)", RendererPreset::Kind::software},
        {"LLVMPIPE", RendererPreset::Kind::software},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", RendererPreset::Kind::standard},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RendererPreset::Kind::standard},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", RendererPreset::Kind::standard},
        {"", RendererPreset::Kind::standard},
    };
    for (const auto& c : cases) {
        const auto preset = RendererPreset::fromRenderer(c.renderer);
        EXPECT_EQ(preset.kind(), c.kind) << c.renderer;
        EXPECT_EQ(preset.renderer(), c.renderer);
    }
}

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the test below"

TEST(RendererPresetOnDisplay, ReadsTheSharedContextOnceAndLogsItOnce)
{
    ON_DISPLAY_ONLY();
    // Has to exist before the first shared() call, or the one logged line would be missed.
    LogCapture log;
    const RendererPreset& preset = RendererPreset::shared();
    EXPECT_EQ(&preset, &RendererPreset::shared());
    EXPECT_TRUE(preset.isSoftware()) << preset.renderer();
    EXPECT_NE(preset.renderer().find("llvmpipe"), std::string::npos);
    const QString line = QStringLiteral("GPU effects take the software preset (renderer %1)")
                             .arg(QString::fromStdString(preset.renderer()));
    EXPECT_EQ(log.countSinceStart("effects", line), 1);
}

TEST(RendererPreset, OnTheTestsOwnDisplay)
{
    if (testing::isGLChild())
        GTEST_SKIP();
    testing::runOnDisplay(QStringLiteral("RendererPresetOnDisplay.*"), 1);
}

} // namespace
} // namespace quillet
