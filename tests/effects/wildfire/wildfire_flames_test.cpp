/*
 * Builds small flame page files in memory and checks how they are decoded, loaded and put on a
 * scene's shelf. pagesFile() gives each pixel a value worked out from its page and place, so a
 * wrong offset shows up as a wrong number. The loading tests write such files to a temporary
 * directory and run the event loop until the answer comes back or five seconds pass. Refused input
 * has to end in an empty result, and in one log line for each failed load.
 */
#include "effects/wildfire/wildfire_flames.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include "effects/wildfire/wildfire_scene.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

const QString kLine = QStringLiteral("Wildfire couldn't read its flame pictures; it draws its own");

// Writes the lowest byte first on any machine, so 0x04030201 lands as the bytes 01 02 03 04. The
// caller must have sized the array to at least at + 4.
void put(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

// A KTX 1 file of `layers` GL_RG8 pages, 11 × 6 pixels each (rows padded
// to 24 bytes); pixel (x, y) of page p holds heat x + 16p and cover y.
QByteArray pagesFile(int layers)
{
    QByteArray b(64, '\0');
    const char id[12] = {'\xAB', 'K', 'T', 'X', ' ', '1', '1', '\xBB', '\r', '\n', '\x1A', '\n'};
    std::memcpy(b.data(), id, 12);
    put(b, 12, 0x04030201);
    put(b, 28, WildfireFlameFile::rg8);
    put(b, 36, 11);
    put(b, 40, 6);
    put(b, 48, std::uint32_t(layers));
    put(b, 60, 0);
    QByteArray image(24 * 6 * layers, '\0');
    for (int p = 0; p < layers; ++p)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 11; ++x) {
                image[p * 144 + y * 24 + 2 * x] = char(x + 16 * p);
                image[p * 144 + y * 24 + 2 * x + 1] = char(y);
            }
    QByteArray size(4, '\0');
    // The pixel data follows its own byte count: two pages give 2 * 144 = 288.
    put(size, 0, std::uint32_t(image.size()));
    return b + size + image;
}

// The outer optional tells whether an answer came, the inner one whether it held pages. A failed
// load therefore ends the wait at once with an empty inner value, while silence runs into the
// deadline and fails the test.
std::optional<std::vector<QImage>> waitForLoad(const QString& path)
{
    std::optional<std::optional<std::vector<QImage>>> got;
    WildfireFlames::load(path, {}, [&](std::optional<std::vector<QImage>> pages) { got = std::move(pages); });
    for (QDeadlineTimer deadline(5000); !got && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(got) << "answered";
    return got ? *got : std::nullopt;
}

TEST(WildfireFlamesTest, UnpacksGoodPages)
{
    const auto pages = WildfireFlames::decode(qCompress(pagesFile(2)));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2u);
    const QImage& second = (*pages)[1];
    EXPECT_EQ(second.size(), QSize(11, 6));
    // The last pixel of the last row of the second page: it is right only if the page offset and
    // the row padding are both respected.
    const auto* row = reinterpret_cast<const unsigned char*>(second.constScanLine(5));
    EXPECT_EQ(row[2 * 10], 10 + 16) << "heat";
    EXPECT_EQ(row[2 * 10 + 1], 5) << "cover";
}

TEST(WildfireFlamesTest, RefusesWhatIsNotAGoodFile)
{
    QByteArray bomb(16, '\0');
    bomb[0] = '\x40'; // declares 1 GiB
    // qCompress puts four length bytes and a two-byte zlib header first, so bytes 10 and 11 lie in
    // the compressed data itself.
    QByteArray corrupt = qCompress(pagesFile(1));
    corrupt[10] = char(corrupt[10] ^ 0x5a);
    corrupt[11] = char(corrupt[11] ^ 0x5a);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The 68 bytes are just the 64-byte header and the size word, with no valid field in them. The
    // truncated page unpacks cleanly but holds 143 of the 144 bytes it announces.
    const Case cases[] = {
        {"nothing", QByteArray()},
        {"not compressed", pagesFile(1)},
        {"corrupt", corrupt},
        {"68 bytes", qCompress(QByteArray(68, '\x01'))},
        {"1 GiB declared", bomb},
        {"truncated page", qCompress(pagesFile(1).chopped(1))},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WildfireFlames::decode(c.bytes)) << c.what;
}

TEST(WildfireFlamesTest, LoadsOffTheMainThreadAndSaysWhenItDrawsItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.ktx.z"));
    const QString bad = dir.filePath(QStringLiteral("bad.ktx.z"));
    for (const auto& [path, bytes] : {std::pair {good, qCompress(pagesFile(4))}, std::pair {bad, QByteArray("junk")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    LogCapture log;
    const auto pages = waitForLoad(good);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->size(), 4u);
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"), kLine), 0);
    EXPECT_FALSE(waitForLoad(bad));
    EXPECT_FALSE(waitForLoad(dir.filePath(QStringLiteral("missing"))));
    // The count runs from the start of the capture: none for the good file, then one each for the
    // junk and the missing file.
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"), kLine), 2);
}

TEST(WildfireFlamesTest, TheScenesPreparationFillsItsShelfOrLeavesItEmpty)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.ktx.z"));
    {
        // The block closes the file, so its bytes are written out before the preparation reads it.
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(qCompress(pagesFile(3)));
    }
    auto prepare = [](const std::shared_ptr<SceneCatalogue::FlameShelf>& shelf, const QString& path) {
        bool done = false;
        WildfireScene::prepare(shelf, [&](std::optional<std::string> failure) {
            EXPECT_FALSE(failure) << "never fails";
            done = true;
        }, path);
        for (QDeadlineTimer deadline(5000); !done && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done;
    };
    auto shelf = std::make_shared<SceneCatalogue::FlameShelf>();
    ASSERT_TRUE(prepare(shelf, good));
    EXPECT_EQ(shelf->flames.size(), 3u);
    // The path leads nowhere, so the three pages still there show that a filled shelf is left as
    // it was.
    ASSERT_TRUE(prepare(shelf, dir.filePath(QStringLiteral("missing")))) << "already full: done at once";
    EXPECT_EQ(shelf->flames.size(), 3u);
    auto empty = std::make_shared<SceneCatalogue::FlameShelf>();
    ASSERT_TRUE(prepare(empty, dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(empty->flames.empty());
}

} // namespace
} // namespace quillet
