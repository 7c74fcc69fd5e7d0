/*
 * Checks which public keys and feed addresses are accepted, and that a sealed feed opens only
 * unchanged, with the matching key and for this product. Envelopes are made with a fresh key pair,
 * then altered in one way at a time, so each refusal has a single cause. The last test runs the
 * signing tool as a separate process and passes its output to the same opening code, which holds
 * the two sides to one format.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <sodium.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "updates/update_feed.h"
#include "updates/update_rules.h"

namespace quillet {
namespace {

std::string base64(const std::string& bytes)
{
    // The length macro counts the terminator: 32 bytes give 44 characters plus one. The terminator
    // is taken off again below, so the result compares and joins like ordinary text.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
        sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

TEST(UpdateRules, SkipReasons)
{
    const std::string good = base64(std::string(32, 'k'));
    // Nine letters replace the first nine, so the text keeps its 44 characters and is still valid
    // Base64. Neither length nor decoding can reject it, so the placeholder has to be recognised
    // as such.
    const std::string replace = "REPLACEME" + good.substr(9);
    ASSERT_EQ(replace.size(), 44u);
    using Skip = UpdateRules::Skip;
    // Keys of 31, 32 and 33 bytes all encode to 44 characters, so the decoded size has to be
    // checked, not the text's length. White space around a key is dropped, but a space inside it
    // is refused, and so is a key without its final padding character. A missing feed is reported
    // before a missing key.
    const struct {
        std::optional<std::string> feed;
        std::optional<std::string> key;
        std::optional<Skip> result;
    } cases[] = {
        {std::nullopt, std::nullopt, Skip::noFeed},
        {"  \n", good, Skip::noFeed},
        {"https://f.test/feed", std::nullopt, Skip::noPublicKey},
        {"https://f.test/feed", " \n" + good + "\n ", std::nullopt},
        {"https://f.test/feed", good.substr(0, 20) + " " + good.substr(20), Skip::noPublicKey},
        {"https://f.test/feed", base64(std::string(31, 'k')), Skip::noPublicKey},
        {"https://f.test/feed", base64(std::string(33, 'k')), Skip::noPublicKey},
        {"https://f.test/feed", good, std::nullopt},
        {"https://f.test/feed", replace, Skip::noPublicKey},
        {"https://f.test/feed", good.substr(0, 43), Skip::noPublicKey},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateRules::skipReason(c.feed, c.key), c.result) << c.feed.value_or("-") << " | " << c.key.value_or("-");
}

class UpdateFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    // The address and the digest only have to be well formed, since nothing is downloaded in these
    // tests.
    std::string payload(const std::string& product = "com.quillet.app") const
    {
        return R"({"feedFormat":1,"product":")" + product
            + R"(","items":[{"version":"1.5.0","build":"150","critical":false,"notes":"Faster.","downloads":[{"kind":"appimage","arch":"x86_64","url":"https://127.0.0.1/q","length":5,"sha256":")"
            + std::string(64, '0') + R"("}]}]})";
    }
    UpdateRules::PublicKey publicKey {};
    std::string secretKey = std::string(crypto_sign_SECRETKEYBYTES, '\0');
};

TEST_F(UpdateFeedTest, OpensWhatWasSignedAndRefusesAnyChange)
{
    const auto envelope = UpdateFeed::seal(payload(), secretKey);
    ASSERT_TRUE(envelope.hasValue());
    const auto opened = UpdateFeed::open(*envelope, publicKey);
    ASSERT_TRUE(opened.hasValue()) << opened.error();
    ASSERT_EQ(opened->items.size(), 1u);
    EXPECT_EQ(opened->items[0].version, "1.5.0");

    // One payload byte changed: the version, in the Base64 text itself.
    std::string text = payload();
    // Turns 1.5.0 into 9.5.0. The JSON stays valid and equally long, so nothing but the signature
    // can object.
    text[text.find("1.5.0")] = '9';
    auto tampered = nlohmann::json::parse(*envelope);
    tampered["payload"] = base64(text);
    EXPECT_EQ(UpdateFeed::open(tampered.dump(), publicKey).error(), "the feed's signature does not match");

    UpdateRules::PublicKey otherKey {};
    std::string otherSecret(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(otherKey.data(), reinterpret_cast<unsigned char*>(otherSecret.data()));
    EXPECT_EQ(UpdateFeed::open(*envelope, otherKey).error(), "the feed's signature does not match");

    auto noSignature = nlohmann::json::parse(*envelope);
    noSignature.erase("signature");
    // A missing signature is refused in the same words as a wrong one.
    EXPECT_EQ(UpdateFeed::open(noSignature.dump(), publicKey).error(), "the feed's signature does not match");

    // Signed, but for another program.
    EXPECT_EQ(UpdateFeed::open(*UpdateFeed::seal(payload("com.other.app"), secretKey), publicKey).error(),
        "the feed is for another product");
    // One byte over the limit. Only the refusal is checked, not its wording.
    EXPECT_FALSE(UpdateFeed::open(std::string(UpdateFeed::maxBytes + 1, ' '), publicKey).hasValue());
}

TEST_F(UpdateFeedTest, TheSigningToolMakesAKeyAndAFeedTheUpdaterTakes)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath("release.key");
    QProcess keygen;
    // The macro holds the path of the built tool. The tool writes the secret key to the given file
    // and prints the public key.
    keygen.start(QStringLiteral(QUILLET_UPDATE_SIGN), {"keygen", secret});
    ASSERT_TRUE(keygen.waitForFinished());
    ASSERT_EQ(keygen.exitCode(), 0) << keygen.readAllStandardError().toStdString();
    const auto key = UpdateRules::publicKey(keygen.readAllStandardOutput().toStdString());
    ASSERT_TRUE(key);
    // The secret key's file must be readable and writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(secret.toStdString()).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Never over an existing key: that would lose the one the builds trust.
    QProcess again;
    again.start(QStringLiteral(QUILLET_UPDATE_SIGN), {"keygen", secret});
    ASSERT_TRUE(again.waitForFinished());
    EXPECT_NE(again.exitCode(), 0);

    const QString payloadFile = dir.filePath("payload.json");
    std::ofstream(payloadFile.toStdString(), std::ios::binary) << payload();
    QProcess sign;
    sign.start(QStringLiteral(QUILLET_UPDATE_SIGN), {"sign", payloadFile, secret});
    ASSERT_TRUE(sign.waitForFinished());
    ASSERT_EQ(sign.exitCode(), 0) << sign.readAllStandardError().toStdString();
    // Opened with the key printed by the first run, after the second was refused. That also shows
    // that the refused run left the secret file as it was.
    const auto opened = UpdateFeed::open(sign.readAllStandardOutput().trimmed().toStdString(), *key);
    ASSERT_TRUE(opened.hasValue()) << opened.error();
    EXPECT_EQ(opened->items.at(0).build, "150");
}

} // namespace
} // namespace quillet
