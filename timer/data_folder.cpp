/*
 * Builds each file's path from one data home, which is looked up again from the environment on
 * every call.
 */
#include "timer/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quillet::DataFolder {

namespace {
std::filesystem::path dataHome()
{
    // XDG base directories must be absolute; a relative one is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Reached when HOME is unset or empty: the user's password entry gives the home, or /tmp
        // if there is none. The entry lives in libc's static storage, so its string is copied into
        // a path at once.
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".local" / "share";
}
} // namespace

std::filesystem::path folder() { return dataHome() / "Quillet"; }
std::filesystem::path instanceLockFile() { return folder() / "instance.lock"; }
std::filesystem::path timerStateFile() { return folder() / "timer-state.json"; }
std::filesystem::path statsStoreFile() { return folder() / "Stats.store"; }
std::filesystem::path usageStateFile() { return folder() / "usage-state.json"; }
std::filesystem::path breakCoverLockFile() { return folder() / "break-cover.lock"; }

} // namespace quillet::DataFolder
