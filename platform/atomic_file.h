// Small files of ours replaced whole: the new bytes go to a temporary file in
// the same folder (mode 0600), are flushed to disk and renamed over the old
// file, and the rename is flushed too. A reader, or a launch after a kill at
// any moment, sees the old file or the new one, never a mix.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace quillet {

class AtomicFile {
public:
    // Creates a missing folder (0700). `what` names the contents in the
    // errors: "cannot write the timer state: no space left on device".
    static Expected<Done, std::string> write(const std::filesystem::path& url, const std::string& bytes,
        std::string_view what);
    // A write killed between creating its temporary file and the rename
    // leaves ".<name>.XXXXXX" behind; a load clears them away.
    static void removeStaleTemporaries(const std::filesystem::path& url);
    // Deletes the file and makes the deletion durable before returning; true
    // when nothing is left there.
    static bool remove(const std::filesystem::path& url);
};

} // namespace quillet
