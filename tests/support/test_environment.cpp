/*
 * Makes a uniquely named folder under the temporary directory, points the home and XDG variables
 * at it and registers its removal for a normal exit. setUpThrowawayHome has to run before code
 * that reads those variables and before throwawayHome, which returns an empty path until then.
 */
#include "tests/support/test_environment.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quillet::testing {

namespace {
std::filesystem::path home;

void removeHome()
{
    // With an error code, a removal that fails does not throw while the process exits.
    std::error_code ignored;
    if (!home.empty())
        std::filesystem::remove_all(home, ignored);
}
} // namespace

void setUpThrowawayHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-test-XXXXXX").string();
    // mkdtemp writes the name it chose into pattern itself, which is why home is taken from there.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a throwaway home");
    home = pattern;
    for (const char* sub : {".config", ".local/share", ".cache", "runtime"})
        std::filesystem::create_directories(home / sub);
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    std::atexit(removeHome);
}

const std::filesystem::path& throwawayHome() { return home; }

} // namespace quillet::testing
