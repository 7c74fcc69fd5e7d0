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

enum class OddKind { fifo, folder, danglingLink, emptyFile };

struct OddFile {
    const char* name;
    OddKind kind;
};

inline const std::vector<OddFile>& oddFiles()
{
    static const std::vector<OddFile> all {
        {"a FIFO", OddKind::fifo},
        {"a folder", OddKind::folder},
        {"a dangling symlink", OddKind::danglingLink},
        {"a 0-byte file", OddKind::emptyFile},
    };
    return all;
}

// Puts the odd file at `path`, replacing whatever was there.
inline void makeOddFile(OddKind kind, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove_all(path);
    switch (kind) {
    case OddKind::fifo: ::mkfifo(path.c_str(), 0600); break;
    case OddKind::folder: std::filesystem::create_directory(path); break;
    case OddKind::danglingLink: std::filesystem::create_symlink(path.parent_path() / "nowhere", path); break;
    case OddKind::emptyFile: std::ofstream(path, std::ios::binary | std::ios::trunc); break;
    }
}

// What is at `path` itself, a link not followed.
inline OddKind kindAt(const std::filesystem::path& path)
{
    const auto status = std::filesystem::symlink_status(path);
    if (std::filesystem::is_fifo(status))
        return OddKind::fifo;
    if (std::filesystem::is_directory(status))
        return OddKind::folder;
    if (std::filesystem::is_symlink(status))
        return OddKind::danglingLink;
    return OddKind::emptyFile;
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
