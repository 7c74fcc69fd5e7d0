#include "timer/stats_store_error.h"

#include <sqlite3.h>

#include "core/describe_error.h"

namespace quillet {

StatsStoreError StatsStoreError::sqlite(int extendedCode, std::string message)
{
    const int primary = extendedCode & 0xff;
    // Only these say the bytes themselves are wrong; every other failure can
    // pass (a lock is released, space is freed) and must leave the file be.
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {"sqlite", extendedCode, std::move(message), damaged ? Kind::damaged : Kind::unavailable};
}

StatsStoreError StatsStoreError::system(const std::error_code& error)
{
    return {error.category().name(), error.value(), error.message(), Kind::unavailable};
}

StatsStoreError StatsStoreError::own(OwnCode code, std::string message)
{
    const Kind kind = code == noStore ? Kind::unavailable : Kind::damaged;
    return {kOwnDomain, int(code), std::move(message), kind};
}

} // namespace quillet
