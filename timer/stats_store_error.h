// What went wrong in the stats store: the error's domain and code (logged as
// "sqlite 26"), its full description (logged only as private), and whether
// it proves the file damaged, which is the only reason to set a file aside.
#pragma once

#include <string>
#include <system_error>

namespace quillet {

struct StatsStoreError {
    enum class Kind {
        damaged,     // not a database, corrupt, or a layout or version not ours
        unavailable, // busy, locked, read-only, full, no permission: the file may be fine
    };
    // Codes of our own domain.
    enum OwnCode { unknownVersion = 1, incompatibleLayout = 2, failedCheck = 3, noStore = 4, notAFile = 5 };
    static constexpr const char* kOwnDomain = "quillet.stats";

    std::string domain;
    int code = 0;
    std::string message;
    Kind kind = Kind::unavailable;

    // "sqlite 26"
    std::string describe() const { return domain + " " + std::to_string(code); }

    // From an extended SQLite result code.
    static StatsStoreError sqlite(int extendedCode, std::string message);
    static StatsStoreError system(const std::error_code& error);
    static StatsStoreError own(OwnCode code, std::string message);
};

} // namespace quillet
