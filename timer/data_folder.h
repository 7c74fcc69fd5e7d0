// Where every file of ours lives: "Quillet" under the XDG data home
// ($XDG_DATA_HOME, else ~/.local/share). Computing a location creates nothing.
#pragma once

#include <filesystem>

namespace quillet::DataFolder {

std::filesystem::path folder();
std::filesystem::path instanceLockFile(); // "instance.lock": held by the running copy
std::filesystem::path timerStateFile();   // "timer-state.json"
std::filesystem::path statsStoreFile();   // "Stats.store", with "-wal" and "-shm" beside it
std::filesystem::path usageStateFile();   // "usage-state.json"
std::filesystem::path breakCoverLockFile(); // "break-cover.lock"

} // namespace quillet::DataFolder
