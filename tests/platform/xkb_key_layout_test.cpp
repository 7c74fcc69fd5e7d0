// Key names from the X server's layout: they follow the layout as it changes.
#include <gtest/gtest.h>


#include <memory>

#include "core/effect_shortcut.h"
#include "platform/linux/xkb_key_layout.h"
#include "tests/support/private_display.h"

namespace quillet {
namespace {

using testing::PrivateDisplay;

class XkbKeyLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = testing::missingTool({"Xvfb", "setxkbmap"});
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        display_ = std::make_unique<PrivateDisplay>();
        ASSERT_TRUE(display_->isUp());
        layout_ = std::make_unique<XkbKeyLayout>(display_->name());
    }

    void setLayout(const QStringList& args)
    {
        ASSERT_TRUE(display_->run(QStringLiteral("setxkbmap"), args)) << args.join(QLatin1Char(' ')).toStdString();
    }
    std::string name(std::uint16_t keyCode) { return EffectShortcut::keyName(keyCode, layout_->typedText(keyCode)); }

    std::unique_ptr<PrivateDisplay> display_;
    std::unique_ptr<XkbKeyLayout> layout_;
};

TEST_F(XkbKeyLayoutTest, NamesFollowTheLayoutInForce)
{
    setLayout({QStringLiteral("us")});
    const std::pair<std::uint16_t, const char*> us[] = {
        {14, "E"}, {16, "Y"}, {6, "Z"}, {12, "Q"}, {18, "1"}, {27, "-"}, {50, "`"}, {43, ","},
        {49, "Space"}, {36, "↩"}, {122, "F1"}, {53, "⎋"},
    };
    for (const auto& [code, expected] : us)
        EXPECT_EQ(name(code), expected) << code;

    // German: Y and Z change places, the minus key types ß and the key left
    // of 1 is a dead circumflex.
    setLayout({QStringLiteral("de")});
    const std::pair<std::uint16_t, const char*> de[] = {
        {16, "Z"}, {6, "Y"}, {14, "E"}, {27, "ß"}, {50, "^"},
    };
    for (const auto& [code, expected] : de)
        EXPECT_EQ(name(code), expected) << code;

    setLayout({QStringLiteral("fr")});
    EXPECT_EQ(name(12), "A"); // AZERTY
    EXPECT_EQ(name(0), "Q");
}

TEST_F(XkbKeyLayoutTest, AnotherScriptIsNamedFromTheLatinLayout)
{
    // Russian first and in force; the US layout is the second group.
    setLayout({QStringLiteral("-layout"), QStringLiteral("ru,us")});
    EXPECT_EQ(name(14), "E");
    EXPECT_EQ(name(12), "Q");
    // Only Russian: its own letter is all there is.
    setLayout({QStringLiteral("-layout"), QStringLiteral("ru")});
    EXPECT_EQ(layout_->typedText(14), "у");
}

TEST_F(XkbKeyLayoutTest, NativeKeysMapBackToTheirPlace)
{
    setLayout({QStringLiteral("de")});
    // X key codes of the evdev rules: E is 26, the key right of T is 29, Esc 9.
    EXPECT_EQ(layout_->keyCodeOfNative(26), 14);
    EXPECT_EQ(layout_->keyCodeOfNative(29), 16);
    EXPECT_EQ(layout_->keyCodeOfNative(9), 53);
    EXPECT_EQ(layout_->keyCodeOfNative(0), std::nullopt);
    EXPECT_EQ(layout_->keyCodeOfNative(255), std::nullopt);
}

TEST(XkbKeyLayoutWithoutServer, NamesNothing)
{
    XkbKeyLayout layout(QByteArrayLiteral(":9999"));
    EXPECT_EQ(layout.typedText(14), "");
    EXPECT_EQ(EffectShortcut::keyName(14, layout.typedText(14)), "?");
    EXPECT_EQ(layout.keyCodeOfNative(26), std::nullopt);
}

} // namespace
} // namespace quillet
