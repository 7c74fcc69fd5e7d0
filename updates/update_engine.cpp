/*
 * Runs one update cycle at a time as a chain of network replies: the feed is fetched, verified and
 * searched, the delegate and the user are asked, and the chosen file is streamed into an
 * UpdateInstall and put in place. The steps share busy_, item_ and the single reply_ slot, so a
 * new check is ignored until finishCycle has ended the current one. Errors within a cycle go
 * through fail, which ends it too. Replies arrive as Qt signals, so the engine needs a running
 * event loop.
 */
#include "updates/update_engine.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSettings>
#include <QSslConfiguration>

#include <unistd.h>

#include "platform/log.h"
#include "updates/update_feed.h"
#include "updates/update_install.h"

namespace quillet {
namespace {

// These names are the stored format: renaming one loses the value users already have under it.
constexpr auto kAutomaticKey = "updateChecksAutomatically";
constexpr auto kLastCheckKey = "updateLastCheck";
constexpr auto kSkippedKey = "updateSkippedVersion";
// Stored dates count seconds from 2001-01-01 00:00:00 UTC.
const QDateTime kReferenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

} // namespace

UpdateEngine::UpdateEngine(Setup setup, Delegate& delegate, QObject* parent)
    : QObject(parent)
    , setup_(std::move(setup))
    , delegate_(delegate)
{
    if (!setup_.now)
        setup_.now = [] { return QDateTime::currentDateTimeUtc(); };
    // A temporary file still lying beside the AppImage at this point is from an earlier run, since
    // this engine has not begun a download yet.
    if (canReplaceInPlace(setup_.appImage))
        UpdateInstall::removeLeftovers(setup_.appImage);
}

UpdateEngine::~UpdateEngine()
{
    // abort() emits finished at once, which would run feedArrived or archiveArrived on an engine
    // being destroyed, so the signals are cut first. The reply is deleted here and not later,
    // ahead of the manager that made it.
    if (QNetworkReply* reply = reply_.data()) {
        reply->disconnect(this);
        reply->abort();
        delete reply;
    }
}

bool UpdateEngine::canReplaceInPlace(const std::filesystem::path& appImage)
{
    if (appImage.empty() || !appImage.is_absolute() || !std::filesystem::is_regular_file(appImage))
        return false;
    // The folder must be writable because the new file is created there and renamed over the old
    // one; the AppImage itself must be writable as well.
    return ::access(appImage.parent_path().c_str(), W_OK) == 0 && ::access(appImage.c_str(), W_OK) == 0;
}

bool UpdateEngine::isBusy() const { return busy_; }

bool UpdateEngine::automaticallyChecks() const
{
    if (!setup_.settings)
        return false;
    // A missing value is neither a Bool nor a text, so checks stay off until someone turns them
    // on.
    const QVariant value = setup_.settings->value(kAutomaticKey);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Read back from the settings file, a Bool is the text "true".
    return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("true");
}

void UpdateEngine::setAutomaticallyChecks(bool on)
{
    if (setup_.settings)
        setup_.settings->setValue(kAutomaticKey, on);
}

std::optional<QDateTime> UpdateEngine::lastCheck() const
{
    if (!setup_.settings)
        return std::nullopt;
    bool ok = false;
    const double seconds = setup_.settings->value(kLastCheckKey).toDouble(&ok);
    // A missing or unreadable value counts as never checked, and an infinite or NaN number must
    // not reach the integer conversion below.
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    // For example, a stored 86400.0 becomes 86400000 ms and gives 2001-01-02 00:00:00 UTC.
    return kReferenceDate.addMSecs(qint64(seconds * 1000));
}

std::string UpdateEngine::skippedVersion() const
{
    return setup_.settings ? setup_.settings->value(kSkippedKey).toString().toStdString() : std::string();
}

// Used for both the feed and the download, so neither is answered from a cache, and cookies are
// neither sent nor kept.
QNetworkRequest UpdateEngine::requestFor(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Mirrors may redirect, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // Counts the time without any bytes moving, in milliseconds, so a slow but steady download may
    // take longer than a minute.
    request.setTransferTimeout(60'000);
    if (!setup_.extraCas.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Added to the system's certificates, not put in their place.
        tls.addCaCertificates(setup_.extraCas);
        request.setSslConfiguration(tls);
    }
    return request;
}

void UpdateEngine::checkForUpdates(bool userInitiated)
{
    // A check during a running cycle is dropped, not queued, even one the user asked for. The
    // cycle also counts as running while the found window waits for an answer.
    if (busy_)
        return;
    busy_ = true;
    userInitiated_ = userInitiated;
    item_.reset();
    fetchFeed();
}

void UpdateEngine::fetchFeed()
{
    // Without a feed address the empty text makes an invalid URL, which ends the cycle in fail
    // before anything is sent.
    const QUrl url(QString::fromStdString(delegate_.feedUrlString().value_or(std::string())), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        fail("the feed address is not an https address");
        return;
    }
    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    feedBytes_.clear();
    overflowed_ = false;
    reply_ = manager_->get(requestFor(url));
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        if (!reply_ || overflowed_)
            return;
        // Reads at most one byte past the limit, which is enough to tell a feed that is too large:
        // with 1048576 allowed, the buffer stops at 1048577.
        feedBytes_ += reply_->read(qint64(UpdateFeed::maxBytes) + 1 - feedBytes_.size());
        if (feedBytes_.size() > qint64(UpdateFeed::maxBytes)) {
            // Set before abort(), which calls feedArrived from inside this handler; the flag is
            // how that call knows the reason.
            overflowed_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &UpdateEngine::feedArrived);
}

void UpdateEngine::feedArrived()
{
    QNetworkReply* reply = reply_.data();
    if (!reply)
        return;
    // Cleared first, so the slot is free and a late signal finds nothing to do. deleteLater is
    // needed because this runs inside the reply's own signal.
    reply_.clear();
    reply->deleteLater();
    if (!overflowed_)
        feedBytes_ += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the network error, as an aborted reply carries one too and would hide the real
    // reason. The size is tested again because the last readAll has no limit.
    if (overflowed_ || feedBytes_.size() > qint64(UpdateFeed::maxBytes)) {
        fail("the feed is too large");
        return;
    }
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        // A status of 0 means that no HTTP answer came at all.
        fail(status ? "the feed server answered " + std::to_string(status) : "no connection");
        return;
    }
    auto catalog = UpdateFeed::open(feedBytes_.toStdString(), setup_.key);
    feedBytes_.clear();
    if (!catalog) {
        fail(catalog.error());
        return;
    }
    // Stored only after the signature held, and before the search, so a check that finds nothing
    // new still counts while a failed one does not.
    if (setup_.settings)
        setup_.settings->setValue(kLastCheckKey, double(kReferenceDate.msecsTo(setup_.now())) / 1000.0);
    const auto running = UpdateVersion::parse(setup_.runningVersion, setup_.runningBuild).value_or(UpdateVersion {});
    // The last argument is true for scheduled checks only; the skipped version is passed along in
    // both cases.
    const UpdateItem* item = catalog->newest(running, setup_.arch, skippedVersion(), !userInitiated_);
    if (!item) {
        if (userInitiated_ && setup_.presenter)
            setup_.presenter->showUpToDate(setup_.runningVersion);
        finishCycle(UpdateError {UpdateError::Kind::noUpdate, "no newer version"});
        return;
    }
    found(*item);
}

void UpdateEngine::found(const UpdateItem& item)
{
    // Copied because the user's answer may come long after feedArrived and its local catalog are
    // gone.
    item_ = item;
    // A user check is always shown by the engine. A scheduled one is left to the program only if
    // the delegate supports gentle reminders and declines to have this item shown.
    const bool showItself = userInitiated_ || delegate_.shouldShowScheduledUpdateItself(item)
        || !delegate_.supportsGentleScheduledUpdateReminders();
    delegate_.willShowUpdate(item, showItself);
    if (!showItself || !setup_.presenter) {
        // Announced by the program, and the session stays open until the user
        // answers through its entry (a user check).
        finishCycle(std::nullopt, false);
        return;
    }
    setup_.presenter->showFound(item, setup_.runningVersion, userInitiated_, [this](Presenter::Choice choice) {
        if (!item_)
            return;
        delegate_.didReceiveUserAttention();
        switch (choice) {
        case Presenter::Choice::install:
            // The cycle goes on here and stays busy; the other two choices fall through to
            // finishCycle.
            download(*item_);
            return;
        case Presenter::Choice::skip:
            if (setup_.settings)
                setup_.settings->setValue(kSkippedKey, QString::fromStdString(item_->version));
            break;
        case Presenter::Choice::later:
            break;
        }
        finishCycle(std::nullopt);
    });
}

void UpdateEngine::download(const UpdateItem& item)
{
    const bool inPlace = canReplaceInPlace(setup_.appImage);
    const UpdateDownload* file = downloadFor(item, setup_.arch, inPlace);
    // With an in-place target but another kind of file, the update becomes a plain download,
    // provided there is a folder to put it in.
    if (!file || (inPlace && file->kind != "appimage")) {
        // Only an AppImage can stand in for the running AppImage.
        if (!file || setup_.downloadFolder.empty()) {
            fail("the feed has no download for this machine");
            return;
        }
    }
    const bool replace = inPlace && file->kind == "appimage";
    std::filesystem::path target = replace ? setup_.appImage
                                           : setup_.downloadFolder
            / ("Quillet-" + item.version + "-" + setup_.arch + (file->kind == "appimage" ? ".AppImage" : ".tar.gz"));
    // The constructor cleaned up only beside the AppImage, so leftovers for this other target go
    // now, before begin creates a new temporary file with the same prefix.
    if (!replace) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        UpdateInstall::removeLeftovers(target);
    }
    auto install = UpdateInstall::begin(target, file->length, file->sha256);
    if (!install) {
        fail(install.error());
        return;
    }
    install_ = std::move(install.value());
    installError_.clear();
    // manager_ exists by now, since fetchFeed made it earlier in the same cycle.
    reply_ = manager_->get(requestFor(QUrl(QString::fromStdString(file->url), QUrl::StrictMode)));
    const std::uint64_t total = file->length;
    connect(reply_, &QNetworkReply::readyRead, this, [this, total] {
        if (!reply_ || !install_ || !installError_.empty())
            return;
        const QByteArray chunk = reply_->readAll();
        if (auto written = install_->append(chunk.constData(), std::size_t(chunk.size())); !written) {
            // Past the signed length: stop the transfer at once.
            installError_ = written.error();
            reply_->abort();
            return;
        }
        if (setup_.presenter)
            setup_.presenter->showProgress(install_->written(), total, [this] {
                if (reply_) {
                    // Noted before abort(), which runs archiveArrived at once; that method reports
                    // this text instead of the network error.
                    installError_ = "the download was cancelled";
                    reply_->abort();
                }
            });
    });
    connect(reply_, &QNetworkReply::finished, this, &UpdateEngine::archiveArrived);
}

void UpdateEngine::archiveArrived()
{
    QNetworkReply* reply = reply_.data();
    if (!reply || !install_)
        return;
    reply_.clear();
    reply->deleteLater();
    // Held locally from here on, so each early return below destroys it and removes the temporary
    // file.
    std::unique_ptr<UpdateInstall> install = std::move(install_);
    if (installError_.empty()) {
        // Bytes that came after the last readyRead are still in the reply, and without them the
        // length and hash would not match.
        const QByteArray rest = reply->readAll();
        if (auto written = install->append(rest.constData(), std::size_t(rest.size())); !written)
            installError_ = written.error();
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (installError_.empty() && (reply->error() != QNetworkReply::NoError || status != 200))
        installError_ = status ? "the download server answered " + std::to_string(status) : "no connection";
    if (!installError_.empty()) {
        fail(installError_);
        return;
    }
    const bool replace = install->target() == setup_.appImage;
    // Only the file that takes the program's place is made executable.
    if (auto finished = install->finish(replace ? 0755 : 0644); !finished) {
        fail(finished.error());
        return;
    }
    if (!replace) {
        if (auto done = install->commit(); !done) {
            fail(done.error());
            return;
        }
        if (setup_.presenter)
            setup_.presenter->showDownloaded(install->target());
        finishCycle(std::nullopt);
        return;
    }
    // The verified file waits beside the program until the relaunch may go.
    auto goOn = [this, held = std::shared_ptr<UpdateInstall>(std::move(install))] {
        if (auto done = held->commit(); !done) {
            qCWarning(Log::updates()).noquote() << QStringLiteral("Update install failed: %1").arg(QString::fromStdString(done.error()));
            if (setup_.presenter)
                setup_.presenter->showInstallFailed();
            return;
        }
        if (setup_.relaunch)
            setup_.relaunch();
    };
    // Asked before the cycle ends, because a check started from finishCycle would reset item_. The
    // relaunch itself comes after, so the delegate has heard of the end by then.
    const bool postponed = delegate_.shouldPostponeRelaunch(*item_, goOn);
    finishCycle(std::nullopt);
    if (!postponed)
        goOn();
}

// Only a check the user asked for shows a window; a scheduled one fails with just a log line and
// the delegate's notice.
void UpdateEngine::fail(std::string what)
{
    qCWarning(Log::updates()).noquote() << QStringLiteral("Update check failed: %1").arg(QString::fromStdString(what));
    if (userInitiated_ && setup_.presenter)
        setup_.presenter->showCheckFailed();
    install_.reset();
    finishCycle(UpdateError {UpdateError::Kind::failed, std::move(what)});
}

void UpdateEngine::finishCycle(const std::optional<UpdateError>& error, bool endSession)
{
    // Cleared before anyone is told, so a listener may start the next check from its callback.
    busy_ = false;
    delegate_.didFinishUpdateCycle(error);
    if (endSession)
        delegate_.willFinishUpdateSession();
    if (setup_.cycleFinished)
        setup_.cycleFinished(error);
}

} // namespace quillet
