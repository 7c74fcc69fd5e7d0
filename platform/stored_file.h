// The program's own small files, looked at and read so that nothing can hang
// the start: only a regular file, or a link to one, is ever opened. A FIFO in
// its place would block open() until some writer comes; a folder, a socket, a
// device or a link to nothing holds no file of ours either, so all of them
// count as unreadable, like a file the system refuses to read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace quillet {

class StoredFile {
public:
    enum class State {
        missing,    // nothing there, nor a folder to hold it
        regular,    // a regular file within the size allowed
        unreadable, // something there that cannot be read as a file
        tooLarge,   // a regular file over the size allowed
    };

    struct Look {
        State state = State::missing;
        // For unreadable and tooLarge, in lower-case words: "not a regular file".
        std::string problem;
        std::uintmax_t size = 0;
        // The errno value when the system refused; 0 when the entry is not a file.
        int error = 0;
    };

    struct Contents {
        State state = State::missing;
        std::string problem;
        std::string bytes; // for regular
        int error = 0;     // as for Look
    };

    // Looks without opening anything; a link is followed.
    static Look look(const std::filesystem::path& path, std::uintmax_t maxSize);
    // The whole file. Opened without blocking and checked again once open,
    // so a FIFO put in its place after the look is still never read.
    static Contents read(const std::filesystem::path& path, std::uintmax_t maxSize);

    // "Quillet.bad.conf" beside "Quillet.conf"; "timer-mode.bad" beside "timer-mode".
    static std::filesystem::path setAsideUrl(const std::filesystem::path& path);
    // Moves whatever is at `path` (a link itself, not what it points to) to
    // `target`, replacing an older file or empty folder there.
    static std::error_code moveAside(const std::filesystem::path& path, const std::filesystem::path& target);

    // "over 1 MB"
    static std::string overSize(std::uintmax_t maxSize);
    // The system's words for an errno value, lower-case first: "permission denied".
    static std::string describe(int error);
};

} // namespace quillet
