// Our update engine: fetches the signed feed over HTTPS, verifies it before
// reading it, finds a strictly newer release, downloads it while hashing,
// and installs only bytes that match what the feed signed. An AppImage in a
// folder we can write is replaced in place and relaunched; anything else is
// download-only: the verified file is kept, never run, and shown.
#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/update_catalog.h"
#include "updates/update_rules.h"

class QNetworkAccessManager;
class QSettings;

namespace quillet {

class UpdateInstall;

struct UpdateError {
    enum class Kind { noUpdate, failed };
    Kind kind = Kind::failed;
    std::string what; // for the log
    bool operator==(const UpdateError&) const = default;
};

class UpdateEngine : public QObject {
    Q_OBJECT

public:
    // The updater's side of the engine, one virtual per role it plays.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual std::optional<std::string> feedUrlString() = 0;
        // True holds the relaunch; `install` then goes on with it later.
        virtual bool shouldPostponeRelaunch(const UpdateItem& item, std::function<void()> install) = 0;
        virtual void didFinishUpdateCycle(const std::optional<UpdateError>& error) = 0;
        virtual bool supportsGentleScheduledUpdateReminders() = 0;
        virtual bool shouldShowScheduledUpdateItself(const UpdateItem& item) = 0;
        virtual void willShowUpdate(const UpdateItem& item, bool shownByEngine) = 0;
        virtual void didReceiveUserAttention() = 0;
        virtual void willFinishUpdateSession() = 0;
        // A held relaunch: a scheduled check now could only drop it.
        virtual bool holdsRelaunch() const { return false; }
    };
    // The engine's windows.
    class Presenter {
    public:
        enum class Choice { install, later, skip };
        virtual ~Presenter() = default;
        virtual void showFound(const UpdateItem& item, const std::string& running, bool activate,
            std::function<void(Choice)> choose) = 0;
        virtual void showUpToDate(const std::string& running) = 0;
        virtual void showCheckFailed() = 0;
        virtual void showProgress(std::uint64_t received, std::uint64_t total, std::function<void()> cancel) = 0;
        virtual void showDownloaded(const std::filesystem::path& file) = 0;
        virtual void showInstallFailed() = 0;
    };
    struct Setup {
        UpdateRules::PublicKey key {};
        std::string runningVersion;
        std::string runningBuild;
        std::string arch;
        QList<QSslCertificate> extraCas;
        // $APPIMAGE when set; replaced in place only when its folder is writable.
        std::filesystem::path appImage;
        std::filesystem::path downloadFolder;
        QSettings* settings = nullptr;
        Presenter* presenter = nullptr;
        // Starts the new program and quits this one.
        std::function<void()> relaunch;
        std::function<QDateTime()> now;
        // Told after the delegate that a cycle ended.
        std::function<void(const std::optional<UpdateError>&)> cycleFinished;
    };

    UpdateEngine(Setup setup, Delegate& delegate, QObject* parent = nullptr);
    ~UpdateEngine() override;

    void checkForUpdates(bool userInitiated);
    bool isBusy() const;

    bool automaticallyChecks() const;
    void setAutomaticallyChecks(bool on);
    std::optional<QDateTime> lastCheck() const;
    std::string skippedVersion() const;

    // Whether a verified update may replace the running AppImage.
    static bool canReplaceInPlace(const std::filesystem::path& appImage);

private:
    void fetchFeed();
    void feedArrived();
    void found(const UpdateItem& item);
    void download(const UpdateItem& item);
    void archiveArrived();
    void fail(std::string what);
    void finishCycle(const std::optional<UpdateError>& error, bool endSession = true);
    QNetworkRequest requestFor(const QUrl& url) const;

    Setup setup_;
    Delegate& delegate_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QPointer<QNetworkReply> reply_;
    QByteArray feedBytes_;
    bool overflowed_ = false;
    bool userInitiated_ = false;
    bool busy_ = false;
    std::optional<UpdateItem> item_;
    std::unique_ptr<UpdateInstall> install_;
    std::string installError_;
};

} // namespace quillet
