// Starts the program again once this process has ended. A detached shell
// waits while our process id still answers, then replaces itself with the
// executable. The process id and the path reach the shell only as arguments,
// never as script text, so no path can be read as shell code.
#pragma once

#include <QString>
#include <QStringList>

#include "core/expected.h"

namespace quillet {

class Relaunch {
public:
    // 150 checks 0.2 s apart: the old process has 30 s to end.
    static constexpr int kChecks = 150;
    static constexpr const char* kShell = "/bin/sh";

    struct Request {
        qint64 pid = 0;      // the process to wait for
        QString executable;  // what to start once it is gone
        int checks = kChecks;
        QString shell = QString::fromLatin1(kShell);
    };

    struct Error {
        enum class Kind { noExecutable, noProcess, failedToStart };
        Kind kind = Kind::failedToStart;
        QString reason; // the system's words for a failed start
        // Short and lower case: "the program's file is not known".
        QString description() const;
        bool operator==(const Error&) const = default;
    };

    // The shell's script: "$0" is the process id, "$1" the executable.
    static QString script(int checks = kChecks);
    // The shell's arguments: "-c", the script, the process id, the executable.
    static QStringList arguments(const Request& request);
    // Launches the waiting shell in a session of its own, stdin from
    // /dev/null; gives the shell's process id.
    static Expected<qint64, Error> start(const Request& request);

    // The file to start again: the AppImage when we run from one (its mount
    // goes away with us), else our own executable.
    static QString currentExecutable();
    // Taken once at start-up, before anything can move the working folder or
    // the AppImage mount; empty until then, and a relaunch without it fails.
    static void setExecutable(QString path);
    static QString executable();
};

} // namespace quillet
