/*
 * Puts different kinds of entry at a path on disk and checks what StoredFile makes of them. look
 * and read are called on the same path with the same limit and must agree on state, problem and
 * error, while read also returns the bytes. The rest covers the wording of sizes and errors, the
 * name for a file set aside, and the move to it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/stored_file.h"
#include "tests/support/odd_files.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using State = StoredFile::State;

// Makes the parent folders first, so a caller may name a path whose folder does not exist yet. The
// stream is a temporary and closes at the end of the statement, so the bytes are written out
// before the caller goes on.
void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// make puts the entry at the path; the other fields are what look and read must give. error is an
// errno value and stays 0 in every row but the link to itself.
struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    State state;
    std::string problem;
    std::string bytes;
    int error = 0;
};

TEST(StoredFile, OnlyARegularFileWithinTheSizeIsRead)
{
    const fs::path folder = testing::throwawayHome() / "kinds";
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, State::missing, "", ""},
        {"no folder either", [](const fs::path& p) { fs::remove_all(p.parent_path()); }, State::missing, "", ""},
        {"a file where the folder goes",
            [](const fs::path& p) {
                fs::remove_all(p.parent_path());
                // The parent is now a file, so a lookup below it fails with ENOTDIR rather than
                // ENOENT; both have to count as missing.
                writeFile(p.parent_path(), "x");
            },
            State::missing, "", ""},
        {"a file", [](const fs::path& p) { writeFile(p, "pomodoro\n"); }, State::regular, "", "pomodoro\n"},
        {"a 0-byte file", [](const fs::path& p) { writeFile(p, ""); }, State::regular, "", ""},
        {"exactly the size allowed", [](const fs::path& p) { writeFile(p, std::string(16, 'x')); }, State::regular, "",
            std::string(16, 'x')},
        {"a link to a file",
            [](const fs::path& p) {
                writeFile(p.parent_path() / "target", "linked");
                fs::create_symlink("target", p);
            },
            State::regular, "", "linked"},
        {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, State::unreadable, "not a regular file", ""},
        {"a link to a FIFO",
            [](const fs::path& p) {
                ::mkfifo((p.parent_path() / "pipe").c_str(), 0600);
                fs::create_symlink("pipe", p);
            },
            State::unreadable, "not a regular file", ""},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, State::unreadable, "not a regular file", ""},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, State::unreadable,
            "not a regular file", ""},
        {"a dangling symlink", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, State::unreadable,
            "a broken symbolic link", ""},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, State::unreadable,
            "too many levels of symbolic links", "", ELOOP},
        {"one byte over", [](const fs::path& p) { writeFile(p, std::string(17, 'x')); }, State::tooLarge,
            "over 16 bytes", ""},
    };
    for (const auto& c : cases) {
        // Clears the last row's entry, including the plain file one row leaves in the folder's
        // place.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path path = folder / "stored";
        c.make(path);
        // In scope for both calls below: opening a FIFO with no writer can block, and /dev/zero
        // never reaches an end.
        testing::Watchdog watchdog(c.name);
        // The limit is inclusive: 16 bytes are read whole, 17 are tooLarge and give no bytes.
        const auto look = StoredFile::look(path, 16);
        EXPECT_EQ(look.state, c.state) << c.name;
        EXPECT_EQ(look.problem, c.problem) << c.name;
        EXPECT_EQ(look.error, c.error) << c.name;
        const auto read = StoredFile::read(path, 16);
        EXPECT_EQ(read.state, c.state) << c.name;
        EXPECT_EQ(read.problem, c.problem) << c.name;
        EXPECT_EQ(read.bytes, c.bytes) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
    }
}

TEST(StoredFile, SizesAreWordedInMegabytesWhenWhole)
{
    // 1 << 20 is 1048576 bytes, one whole megabyte; 1000 is no multiple of that and is given in
    // bytes.
    EXPECT_EQ(StoredFile::overSize(1 << 20), "over 1 MB");
    EXPECT_EQ(StoredFile::overSize(3 << 20), "over 3 MB");
    EXPECT_EQ(StoredFile::overSize(1000), "over 1000 bytes");
    EXPECT_EQ(StoredFile::describe(EACCES), "permission denied");
}

TEST(StoredFile, SetAsideNamesPutBadBeforeTheExtension)
{
    EXPECT_EQ(StoredFile::setAsideUrl("/c/Quillet/Quillet.conf"), fs::path("/c/Quillet/Quillet.bad.conf"));
    EXPECT_EQ(StoredFile::setAsideUrl("/d/timer-state.json"), fs::path("/d/timer-state.bad.json"));
    EXPECT_EQ(StoredFile::setAsideUrl("/d/Stats.store"), fs::path("/d/Stats.bad.store"));
    EXPECT_EQ(StoredFile::setAsideUrl("/d/timer-mode"), fs::path("/d/timer-mode.bad"));
}

TEST(StoredFile, MovingAsideTakesTheEntryItselfAndReplacesAnOlderOne)
{
    const fs::path folder = testing::throwawayHome() / "aside";
    fs::create_directories(folder);
    const fs::path path = folder / "Quillet.conf";
    const fs::path target = folder / "Quillet.bad.conf";

    for (const auto& odd : testing::oddFiles()) {
        testing::makeOddFile(odd.kind, path);
        fs::remove_all(target);
        writeFile(target, "an older one");
        testing::Watchdog watchdog(std::string("moving aside ") + odd.name);
        // An error_code converts to false when nothing went wrong.
        EXPECT_FALSE(StoredFile::moveAside(path, target)) << odd.name;
        // symlink_status looks at the entry itself. Plain exists would follow a dangling link and
        // report it gone even if it were still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << odd.name;
        EXPECT_EQ(testing::kindAt(target), odd.kind) << odd.name;
    }

    // A folder with something in it is never emptied to make room.
    fs::remove_all(target);
    // writeFile creates target as the parent folder of inside, so the name is now taken by a
    // folder that is not empty.
    writeFile(target / "inside", "kept");
    writeFile(path, "new");
    EXPECT_EQ(StoredFile::moveAside(path, target), std::errc::directory_not_empty);
    EXPECT_TRUE(fs::exists(target / "inside"));
    EXPECT_TRUE(fs::exists(path));
}

} // namespace
} // namespace quillet
