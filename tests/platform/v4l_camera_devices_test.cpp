/*
 * Uses empty files in a temporary folder as camera nodes and child processes as the programs
 * holding them. V4lCameraDevices watches the folder, CameraSignal turns that into one in-use
 * answer, and the callback given to start collects the changes in told. Reports arrive through the
 * event loop, so a test waits with becomes for a change it expects and with settle when nothing
 * should come.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/fake/log_capture.h"
#include "platform/linux/v4l_camera_devices.h"
#include "signals/camera_signal.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::becomes;

// Lets whatever the system reports arrive.
void settle(int ms = 300)
{
    // Takes the full time even when idle, since there is no change to wait for when none is
    // expected.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A folder standing in for /dev, with files standing in for the nodes, and
// other processes that hold them open.
class CameraNodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // video0 exists before the devices object is made, so tests begin with one camera.
        makeNode(QStringLiteral("video0"));
        makeNode(QStringLiteral("audio0")); // no camera
        devices = std::make_shared<V4lCameraDevices>(folder.path());
        signal = std::make_unique<CameraSignal>(devices);
    }
    void TearDown() override
    {
        // The children sleep for 600 seconds, so they are killed here and do not outlive the test.
        for (auto& holder : holders) {
            holder->kill();
            holder->waitForFinished();
        }
    }

    QString node(const QString& name) const { return QDir(folder.path()).filePath(name); }
    void makeNode(const QString& name)
    {
        QFile file(node(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A child process that opens the node and keeps it open until killed.
    QProcess* hold(const QString& name)
    {
        // sh takes the node as $0 and opens it for reading on descriptor 3; the second exec turns
        // the shell into sleep, which inherits the descriptor. The process killed later is
        // therefore the holder itself, and its death closes the node.
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("exec 3<\"$0\"; exec sleep 600"), node(name)});
        EXPECT_TRUE(process->waitForStarted());
        // Holders are kept through unique_ptr, so the returned pointer stays good while the vector
        // grows.
        holders.push_back(std::move(process));
        return holders.back().get();
    }
    void release(QProcess* holder)
    {
        holder->kill();
        holder->waitForFinished();
    }
    void start()
    {
        signal->start([this](bool inUse) { told.push_back(inUse); });
    }

    LogCapture logs;
    QTemporaryDir folder;
    std::shared_ptr<V4lCameraDevices> devices;
    std::unique_ptr<CameraSignal> signal;
    std::vector<std::unique_ptr<QProcess>> holders;
    std::vector<bool> told;
};

TEST_F(CameraNodesTest, ListsOnlyTheVideoNodes)
{
    makeNode(QStringLiteral("video12"));
    makeNode(QStringLiteral("videox"));
    // audio0 and videox are left out: the name has to be video followed by a number.
    EXPECT_EQ(devices->cameras(), (std::vector<std::string> {node("video0").toStdString(), node("video12").toStdString()}));
}

TEST_F(CameraNodesTest, AnotherProcessOpeningTheNodeIsACameraInUseUntilItCloses)
{
    start();
    EXPECT_EQ(logs.messages("smartPause"), std::vector<QString> {"Cameras seen: 1"});
    EXPECT_FALSE(signal->isInUse());

    QProcess* holder = hold(QStringLiteral("video0"));
    // hold returns once sh has started, which can be before the node is open.
    ASSERT_TRUE(becomes([&] { return signal->isInUse(); }));
    release(holder);
    ASSERT_TRUE(becomes([&] { return !signal->isInUse(); }));
    // One entry for each change, none repeated.
    EXPECT_EQ(told, (std::vector<bool> {true, false}));
    EXPECT_TRUE(logs.contains("smartPause", "Camera in use"));
    EXPECT_TRUE(logs.contains("smartPause", "Camera free"));
}

TEST_F(CameraNodesTest, ACameraAlreadyHeldIsInUseAtTheStart)
{
    hold(QStringLiteral("video0"));
    // Waits for the open before start, so the true in told comes from the first look and not from
    // a later report.
    ASSERT_TRUE(becomes([&] { return devices->isRunningSomewhere(node("video0").toStdString()).value_or(false); }));
    start();
    EXPECT_TRUE(signal->isInUse());
    EXPECT_EQ(told, std::vector<bool> {true});
}

TEST_F(CameraNodesTest, ThisProcessHoldingTheNodeIsNoOtherProgram)
{
    start();
    const QByteArray path = node("video0").toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    settle();
    EXPECT_FALSE(signal->isInUse());
    ::close(fd);
}

TEST_F(CameraNodesTest, ANewNodeIsFollowedToo)
{
    start();
    // Drops the count start logged, so the next check sees the new message alone.
    logs.clear();
    makeNode(QStringLiteral("video2"));
    ASSERT_TRUE(becomes([&] { return signal->cameras().size() == 2; }));
    EXPECT_EQ(logs.messages("smartPause"), std::vector<QString> {"Cameras seen: 2"});
    hold(QStringLiteral("video2"));
    EXPECT_TRUE(becomes([&] { return signal->isInUse(); }));

    // The held node goes away (unplugged): no camera is left in use.
    ASSERT_TRUE(QFile::remove(node("video2")));
    EXPECT_TRUE(becomes([&] { return signal->cameras().size() == 1 && !signal->isInUse(); }));
}

TEST_F(CameraNodesTest, AfterAStopNothingIsFollowed)
{
    start();
    signal->stop();
    hold(QStringLiteral("video0"));
    settle();
    EXPECT_FALSE(signal->isInUse());
    EXPECT_TRUE(told.empty());
}

TEST(CameraNodes, AFolderThatCannotBeWatchedIsLogged)
{
    LogCapture logs;
    auto devices = std::make_shared<V4lCameraDevices>(QStringLiteral("/nonexistent-quillet-dev"));
    CameraSignal signal(devices);
    signal.start([](bool) {});
    // Watching a missing folder gives ENOENT, yet start goes on and reports an empty list.
    EXPECT_TRUE(logs.contains("smartPause", QStringLiteral("Camera list listener failed: %1").arg(ENOENT)));
    EXPECT_TRUE(logs.contains("smartPause", "Cameras seen: 0"));
}

} // namespace
} // namespace quillet
