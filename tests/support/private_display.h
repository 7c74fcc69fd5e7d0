// An X server of a test's own (Xvfb, numbered by the server itself), with a
// window manager on request. Stopped by its pid when the object goes.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

namespace quillet::testing {

class PrivateDisplay {
public:
    explicit PrivateDisplay(const QString& screen = QStringLiteral("640x480x24"));
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the server did not come up.
    const QByteArray& name() const { return name_; }
    bool isUp() const { return !name_.isEmpty(); }

    // openbox, for full-screen state, the active window and stacking.
    bool startWindowManager();

    // The environment of a program on this display.
    QProcessEnvironment environment() const;
    // Runs a tool (xdotool, xprop, ...) on this display; true when it exits 0.
    bool run(const QString& tool, const QStringList& args, QByteArray* output = nullptr) const;
    // A RandR monitor `name` over `geometry` ("W/mmWxH/mmH+X+Y") on `output`
    // ("screen" for the first, "none" for the others); true when xrandr agreed.
    bool setMonitor(const QString& name, const QString& geometry, const QString& output) const;

    // This test binary run again on this display under Qt's X11 platform, with
    // `childSwitch` set to `value` in its environment and only the tests of `filter`.
    struct ChildRun {
        bool finished = false;
        int exitCode = -1;
        QString output;
        // Ended by itself with status 0 after running `tests` tests, all passed.
        bool passed(int tests) const;
    };
    ChildRun runThisBinary(
        const QString& filter, const char* childSwitch, const QString& value = QStringLiteral("1")) const;

private:
    QProcess server_;
    std::unique_ptr<QProcess> windowManager_;
    QByteArray name_;
};

// The first of `tools` not on the path, or empty when all are there: a test
// without its X tools skips instead of failing.
QString missingTool(std::initializer_list<const char*> tools);

} // namespace quillet::testing
