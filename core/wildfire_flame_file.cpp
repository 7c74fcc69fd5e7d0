/*
 * Checks the header of a KTX 1.1 texture and works out where its pixels start and how its rows are
 * laid out, without copying them. Separately, it reads the length stated at the head of a frame.
 * Both give nothing when a check fails.
 */
#include "core/wildfire_flame_file.h"

#include <cstring>

namespace quillet {

namespace {

constexpr unsigned char kIdentifier[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};

// Unaligned and host-independent: K need not be a multiple of 4.
std::uint32_t field(std::span<const std::byte> bytes, std::uint64_t offset)
{
    unsigned char b[4];
    std::memcpy(b, bytes.data() + offset, 4);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

} // namespace

std::optional<WildfireFlameFile> WildfireFlameFile::parse(std::span<const std::byte> bytes)
{
    const std::uint64_t length = bytes.size();
    // The 64-byte header and the 4-byte image size must be there before any field is read.
    if (length <= 68)
        return std::nullopt;
    if (std::memcmp(bytes.data(), kIdentifier, sizeof kIdentifier) != 0)
        return std::nullopt;
    if (field(bytes, 28) != rg8)
        return std::nullopt;
    const std::uint32_t width = field(bytes, 36);
    const std::uint32_t height = field(bytes, 40);
    const std::uint32_t layers = field(bytes, 48);
    if (width < 11 || width > 16384 || height < 6 || height > 16384 || layers < 1 || layers > 16)
        return std::nullopt;
    // Held in 64 bits so that adding 68 cannot wrap. The length check must precede reading the
    // image size, which sits after the key-value data.
    const std::uint64_t keyValue = field(bytes, 60);
    if (length < 68 + keyValue)
        return std::nullopt;
    WildfireFlameFile file;
    file.width = int(width);
    file.height = int(height);
    file.layers = int(layers);
    // Rows are padded to 4 bytes: width 703 needs 1406 and takes 1408.
    file.bytesPerRow = (2ull * width + 3) / 4 * 4;
    file.bytesPerImage = file.bytesPerRow * height;
    // Fits easily in 64 bits: at most 32,768 × 16,384 × 16.
    const std::uint64_t imageSize = field(bytes, 64 + keyValue);
    if (imageSize != file.bytesPerImage * layers)
        return std::nullopt;
    // Extra bytes after the image are accepted; only a short file is refused.
    if (length < 68 + keyValue + imageSize)
        return std::nullopt;
    file.firstImage = 68 + keyValue;
    return file;
}

std::optional<std::uint64_t> WildfireFlameFile::declaredLength(std::span<const std::byte> frame)
{
    if (frame.size() < 4)
        return std::nullopt;
    unsigned char b[4];
    std::memcpy(b, frame.data(), 4);
    // Big-endian, unlike the texture's fields.
    const std::uint64_t declared
        = std::uint64_t(b[0]) << 24 | std::uint64_t(b[1]) << 16 | std::uint64_t(b[2]) << 8 | std::uint64_t(b[3]);
    if (declared > largestUncompressed)
        return std::nullopt;
    return declared;
}

} // namespace quillet
