// One verified file put in place: the bytes go to ".<name>.update-XXXXXX"
// beside the target (0600), hashed as they are written and refused past the
// signed length; only when length and SHA-256 match is the file given its
// mode, flushed, and renamed over the target, and the rename flushed too.
// Whatever goes wrong, the temporary file is removed and the target is left
// as it was.
#pragma once

#include <sodium.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/expected.h"

namespace quillet {

class UpdateInstall {
public:
    ~UpdateInstall();
    UpdateInstall(const UpdateInstall&) = delete;
    UpdateInstall& operator=(const UpdateInstall&) = delete;

    static Expected<std::unique_ptr<UpdateInstall>, std::string> begin(
        std::filesystem::path target, std::uint64_t length, std::string sha256);
    // Temporaries a killed download left beside `target`.
    static void removeLeftovers(const std::filesystem::path& target);

    // Fails (and discards everything) once more than the signed length came.
    Expected<Done, std::string> append(const char* bytes, std::size_t size);
    // Checks length and SHA-256, then sets `mode` and flushes the file.
    Expected<Done, std::string> finish(mode_t mode);
    // Renames the finished file over the target and flushes the folder.
    Expected<Done, std::string> commit();

    std::uint64_t written() const { return written_; }
    const std::filesystem::path& target() const { return target_; }

private:
    UpdateInstall() = default;
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::uint64_t length_ = 0;
    std::uint64_t written_ = 0;
    std::string sha256_;
    crypto_hash_sha256_state hash_ {};
    bool finished_ = false;
};

} // namespace quillet
