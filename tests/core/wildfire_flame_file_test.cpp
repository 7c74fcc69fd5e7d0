/*
 * Builds KTX files in memory and checks which ones the parser accepts and what sizes and offsets
 * it reports. `ktx` turns a `Header` into bytes through `put`; the default header gives a good
 * file, and a test overrides just the fields it is about. The last test covers `declaredLength`,
 * which reads a four-byte length stored in the opposite byte order.
 */
#include "core/wildfire_flame_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace quillet {
namespace {

using Bytes = std::vector<std::byte>;

// Stores the lowest byte first and grows the buffer when needed, so writing at `b.size()` appends
// four bytes.
void put(Bytes& b, std::size_t at, std::uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::byte((v >> (8 * i)) & 0xff);
}

struct Header {
    std::uint32_t format = WildfireFlameFile::rg8;
    std::uint32_t width = 22;
    std::uint32_t height = 12;
    std::uint32_t layers = 2;
    std::uint32_t keyValue = 0;
    std::int64_t imageSizeChange = 0;
    // When set, this replaces the declared size outright and `imageSizeChange` has no effect. The
    // bytes that follow keep their real size in both cases.
    std::optional<std::uint32_t> imageSize = std::nullopt;
    std::int64_t lengthChange = 0;
    int extraLevels = 0;
};

Bytes ktx(const Header& h)
{
    // A KTX 1 header is the 12-byte identifier and thirteen 32-bit words, 64 bytes in all. Words
    // not written below stay zero.
    Bytes b(64);
    const unsigned char id[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    std::memcpy(b.data(), id, 12);
    // The byte-order mark of KTX 1: stored lowest byte first, it tells a reader that the file is
    // little-endian.
    put(b, 12, 0x04030201);
    put(b, 16, 0x1401);
    put(b, 20, 1);
    put(b, 24, 0x8227);
    put(b, 28, h.format);
    put(b, 32, 0x8227);
    put(b, 36, h.width);
    put(b, 40, h.height);
    put(b, 48, h.layers);
    put(b, 52, 1);
    put(b, 56, 1 + h.extraLevels);
    put(b, 60, h.keyValue);
    // Writes at most 4096 bytes, so a header that declares 0xFFFFFFF0 doesn't make the test
    // allocate gigabytes.
    b.resize(64 + std::min<std::uint64_t>(h.keyValue, 4096), std::byte {7});
    // Two bytes per pixel, rounded up to a multiple of four: width 11 needs 22 bytes and takes 24,
    // width 22 takes 44.
    const std::uint64_t row = (2ull * h.width + 3) / 4 * 4;
    const std::uint64_t size = row * h.height * h.layers;
    const std::uint32_t declared = h.imageSize ? *h.imageSize : std::uint32_t(std::int64_t(size) + h.imageSizeChange);
    put(b, b.size(), declared);
    b.resize(b.size() + size, std::byte {0x40});
    for (int level = 0; level < h.extraLevels; ++level) {
        put(b, b.size(), 16);
        b.resize(b.size() + 16, std::byte {0x11});
    }
    // Runs last, so a negative change cuts off the tail while the declared image size stays as it
    // was.
    b.resize(std::size_t(std::int64_t(b.size()) + h.lengthChange));
    return b;
}

TEST(WildfireFlameFileTest, AcceptsAGoodFile)
{
    const Bytes b = ktx({});
    const auto file = WildfireFlameFile::parse(b);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, 22);
    EXPECT_EQ(file->height, 12);
    EXPECT_EQ(file->layers, 2);
    EXPECT_EQ(file->bytesPerRow, 44u);
    EXPECT_EQ(file->bytesPerImage, 44u * 12);
    // The second layer starts after the 64-byte header, the 4-byte size and one page of 44 * 12 =
    // 528 bytes, at 596.
    EXPECT_EQ(file->imageOffset(1), 68u + 44 * 12);
    EXPECT_DOUBLE_EQ(file->cellAspect(), 1.0);
}

TEST(WildfireFlameFileTest, RowsArePaddedToFourBytes)
{
    const auto file = WildfireFlameFile::parse(ktx({.width = 11, .height = 6, .layers = 1}));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->bytesPerRow, 24u);
}

TEST(WildfireFlameFileTest, KeyValueDataAndMoreLevels)
{
    const auto file = WildfireFlameFile::parse(ktx({.keyValue = 13, .extraLevels = 2}));
    ASSERT_TRUE(file);
    // 13 isn't a multiple of four, so this also shows that the offset isn't rounded up.
    EXPECT_EQ(file->firstImage, 68u + 13);
}

TEST(WildfireFlameFileTest, RefusesBadFiles)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes wrongId = ktx({});
    wrongId[1] = std::byte {'k'};
    const Case cases[] = {
        {"68 bytes", Bytes(68)},
        {"empty", Bytes()},
        {"identifier", wrongId},
        {"ASTC", ktx({.format = 0x93B0})},
        {"width 10", ktx({.width = 10})},
        {"height 5", ktx({.height = 5})},
        {"width 16385", ktx({.width = 16385, .height = 6, .layers = 1, .lengthChange = -1})},
        {"0 layers", ktx({.layers = 0})},
        {"17 layers", ktx({.width = 11, .height = 6, .layers = 17})},
        {"image size one more", ktx({.imageSizeChange = 1})},
        {"image size one less", ktx({.imageSizeChange = -1})},
        {"truncated page", ktx({.lengthChange = -1})},
        {"key-value past the end", ktx({.keyValue = 0xFFFFFFF0})},
        {"image size that overflows", ktx({.imageSize = 0xFFFFFFFF})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WildfireFlameFile::parse(c.bytes)) << c.what;
}

TEST(WildfireFlameFileTest, DeclaredLengths)
{
    // Puts the highest byte first, unlike `put`: 1234 becomes 00 00 04 D2.
    auto frame = [](std::uint32_t n) {
        Bytes b(8);
        for (int i = 0; i < 4; ++i)
            b[i] = std::byte((n >> (24 - 8 * i)) & 0xff);
        return b;
    };
    EXPECT_EQ(WildfireFlameFile::declaredLength(frame(1234)), 1234u);
    // 64 MiB is the largest length accepted, and one byte more is refused. The buffer holds just 8
    // bytes, so the length is judged without the data being there.
    EXPECT_EQ(WildfireFlameFile::declaredLength(frame(64u << 20)), 64u << 20);
    EXPECT_FALSE(WildfireFlameFile::declaredLength(frame((64u << 20) + 1)));
    EXPECT_FALSE(WildfireFlameFile::declaredLength(frame(1u << 30)));
    EXPECT_FALSE(WildfireFlameFile::declaredLength(Bytes(3)));
}

} // namespace
} // namespace quillet
