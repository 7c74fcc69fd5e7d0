// The signed list of releases, read only after its signature was checked.
// Picks the one release worth offering: strictly newer than the running one
// (so an old feed played back can never downgrade), for our machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"
#include "core/update_version.h"

namespace quillet {

struct UpdateDownload {
    std::string kind; // "appimage" or "tarball"
    std::string arch;
    std::string url; // https only
    std::uint64_t length = 0;
    std::string sha256; // 64 lower-case hex digits
};

struct UpdateItem {
    std::string version;
    std::string build;
    bool critical = false;
    std::string notes;
    std::vector<UpdateDownload> downloads;
    UpdateVersion order;
};

struct UpdateCatalog {
    static constexpr std::uint64_t maxLength = 512ull * 1024 * 1024;

    std::vector<UpdateItem> items;

    // The payload's JSON; any item that breaks the format fails the whole
    // payload, since a signed feed with garbage in it is a release mistake.
    static Expected<UpdateCatalog, std::string> parse(const std::string& payload, const std::string& product);

    // The newest item above `running` with a download for `arch`. A version
    // the user skipped (and anything up to it) is passed over by scheduled
    // checks only.
    const UpdateItem* newest(const UpdateVersion& running, const std::string& arch,
        const std::string& skippedVersion, bool scheduled) const;
};

// The download of `item` for `arch`, an AppImage preferred when `appImage`.
const UpdateDownload* downloadFor(const UpdateItem& item, const std::string& arch, bool appImage);

} // namespace quillet
