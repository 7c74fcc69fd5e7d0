/*
 * Packs a frame's data into a row of buffers, moving on when the current one is too full and
 * making a new one only past the last. Buffers stay allocated until destruction, and restart()
 * just rewinds the position.
 */
#include "effects/effect_uploads.h"

#include <algorithm>
#include <utility>

#include "platform/log.h"

namespace quillet {

EffectUploads::EffectUploads(std::shared_ptr<Device> device, std::size_t alignment)
    : device_(std::move(device)), alignment_(std::max(alignment, EffectUploads::alignment))
{
}

EffectUploads::~EffectUploads()
{
    for (const Buffer& buffer : buffers_)
        device_->release(buffer.name, buffer.length);
}

EffectUploads::EffectUploads(EffectUploads&& other) noexcept
    : device_(other.device_), alignment_(other.alignment_), buffers_(std::exchange(other.buffers_, {})),
      current_(other.current_), offset_(other.offset_), saidNoMemory_(other.saidNoMemory_)
{
}

std::optional<EffectUploads::Address> EffectUploads::upload(const void* bytes, std::size_t count)
{
    const std::size_t n = std::max(count, smallest);
    // Space left at the end of a skipped buffer stays unused until restart(): at offset 65280 of
    // 65536, a 300-byte upload goes to the next buffer.
    while (current_ < buffers_.size() && buffers_[current_].length < offset_ + n) {
        ++current_;
        offset_ = 0;
    }
    if (current_ == buffers_.size()) {
        const std::size_t length = std::max(n, bufferLength);
        const auto made = device_ ? device_->makeBuffer(length) : std::nullopt;
        if (!made) {
            if (!saidNoMemory_)
                qCWarning(Log::effects(), "No memory for a frame's upload buffer (%ld bytes)", long(n));
            saidNoMemory_ = true;
            return std::nullopt;
        }
        buffers_.push_back({*made, length});
        offset_ = 0;
    }
    const Buffer& buffer = buffers_[current_];
    if (count > 0)
        device_->write(buffer.name, offset_, bytes, count);
    const Address address {buffer.name, offset_, n};
    // Rounds up to the next aligned offset: after 20 bytes at 0 with alignment 256, (0 + 20 + 255)
    // / 256 * 256 = 256.
    offset_ = (offset_ + n + alignment_ - 1) / alignment_ * alignment_;
    return address;
}

void EffectUploads::restart()
{
    current_ = 0;
    offset_ = 0;
}

} // namespace quillet
