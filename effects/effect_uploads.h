// A frame slot's per-frame data: a bump allocator over upload buffers that
// are reused from the start every time the slot's frame begins, and grow only
// when a frame needs more. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace quillet {

class EffectUploads {
public:
    static constexpr std::size_t smallest = 16; // bytes
    static constexpr std::size_t alignment = 256; // every upload starts on it
    static constexpr std::size_t bufferLength = 65536; // a larger upload gets a buffer of its own size

    // Where the copy went: a GL buffer and a range of it, ready for
    // glBindBufferRange.
    struct Address {
        unsigned buffer = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
        bool operator==(const Address&) const = default;
    };

    // Makes and fills upload buffers (GL: uniform buffers shared by every
    // context of the effects; tests: a fake).
    class Device {
    public:
        virtual ~Device() = default;
        // None when there is no memory for it.
        virtual std::optional<unsigned> makeBuffer(std::size_t length) = 0;
        virtual void write(unsigned buffer, std::size_t offset, const void* bytes, std::size_t count) = 0;
        virtual void release(unsigned buffer, std::size_t length) = 0;
    };

    // `alignment`: the GL's uniform offset alignment when it asks for more
    // than ours.
    explicit EffectUploads(std::shared_ptr<Device> device, std::size_t alignment = EffectUploads::alignment);
    // Gives the buffers back (GL: with a context of the effects current).
    ~EffectUploads();
    EffectUploads(EffectUploads&& other) noexcept;
    EffectUploads& operator=(EffectUploads&&) = delete;
    EffectUploads(const EffectUploads&) = delete;
    EffectUploads& operator=(const EffectUploads&) = delete;

    // Copies `count` bytes (at least 16 are taken, also for none) and gives
    // where they went, or none when no buffer could be had; that is logged
    // once.
    std::optional<Address> upload(const void* bytes, std::size_t count);

    template <class T>
    std::optional<Address> upload(std::span<const T> items)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return upload(items.data(), items.size_bytes());
    }
    template <class T>
    std::optional<Address> uploadOne(const T& item)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return upload(&item, sizeof(T));
    }

    // The slot's frame begins: fill from the first buffer again.
    void restart();

    struct Buffer {
        unsigned name = 0;
        std::size_t length = 0;
    };
    const std::vector<Buffer>& buffers() const { return buffers_; }

private:
    std::shared_ptr<Device> device_;
    std::size_t alignment_;
    std::vector<Buffer> buffers_; // oldest first, kept while the frame set lives
    std::size_t current_ = 0;
    std::size_t offset_ = 0;
    bool saidNoMemory_ = false;
};

} // namespace quillet
