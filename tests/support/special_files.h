// What a broken or hostile environment puts where one of our stored files
// belongs, and a watchdog for the code that meets it: a read that blocks on a
// FIFO never returns, so the test binary ends with a message instead of
// waiting for the test runner's timeout.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillet::testing {

enum class SpecialKind { fifo, folder, danglingLink, emptyFile };

struct SpecialFile {
    const char* name;
    SpecialKind kind;
};

inline const std::vector<SpecialFile>& specialFiles()
{
    static const std::vector<SpecialFile> all {
        {"a FIFO", SpecialKind::fifo},
        {"a folder", SpecialKind::folder},
        {"a dangling symlink", SpecialKind::danglingLink},
        {"a 0-byte file", SpecialKind::emptyFile},
    };
    return all;
}

// Puts the special file at `path`, replacing whatever was there.
inline void makeSpecialFile(SpecialKind kind, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove_all(path);
    switch (kind) {
    case SpecialKind::fifo: ::mkfifo(path.c_str(), 0600); break;
    case SpecialKind::folder: std::filesystem::create_directory(path); break;
    case SpecialKind::danglingLink: std::filesystem::create_symlink(path.parent_path() / "nowhere", path); break;
    case SpecialKind::emptyFile: std::ofstream(path, std::ios::binary | std::ios::trunc); break;
    }
}

// What is at `path` itself, a link not followed.
inline SpecialKind kindAt(const std::filesystem::path& path)
{
    const auto status = std::filesystem::symlink_status(path);
    if (std::filesystem::is_fifo(status))
        return SpecialKind::fifo;
    if (std::filesystem::is_directory(status))
        return SpecialKind::folder;
    if (std::filesystem::is_symlink(status))
        return SpecialKind::danglingLink;
    return SpecialKind::emptyFile;
}

// Ends the process with `what` in the message when it is not disarmed (by
// going out of scope) within `limit`.
class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(20))
        : what_(std::move(what))
        , thread_([this, limit] {
            std::unique_lock lock(mutex_);
            if (!disarmed_.wait_for(lock, limit, [this] { return done_; })) {
                std::fprintf(stderr, "blocked: %s\n", what_.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        disarmed_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable disarmed_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace quillet::testing
