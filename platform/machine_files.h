// Reads the kernel's files (/proc, /sys) under a root folder, so tests can
// hand in a small tree of their own in place of the machine's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class MachineFiles {
public:
    // The machine's own files.
    MachineFiles() : MachineFiles("/") {}
    explicit MachineFiles(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // Where the machine path ("/proc/stat") lies under the root.
    std::filesystem::path locate(std::string_view machinePath) const;

    // The whole file; none when it cannot be read.
    std::optional<std::string> read(std::string_view machinePath) const;
    // One value as the kernel writes it: the bytes before the first NUL, the
    // trailing newline trimmed. An empty file is none; a value that starts
    // with NUL is the empty text.
    std::optional<std::string> readValue(std::string_view machinePath) const;
    // A decimal integer value; none when missing or not a number.
    std::optional<long long> readNumber(std::string_view machinePath) const;
    // Entry names in a folder, sorted; empty when it is missing.
    std::vector<std::string> list(std::string_view machineFolder) const;

private:
    std::filesystem::path root_;
};

} // namespace quillet
