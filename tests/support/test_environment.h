// A throwaway home for one test binary: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_CACHE_HOME and XDG_RUNTIME_DIR point into a fresh folder that is removed
// at exit, so tests never share state or touch the user's files.
#pragma once

#include <filesystem>

namespace quillet::testing {

void setUpThrowawayHome();
const std::filesystem::path& throwawayHome();

} // namespace quillet::testing
