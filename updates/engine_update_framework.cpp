#include "updates/engine_update_framework.h"

#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include "updates/update_window.h"

namespace quillet {

EngineUpdateFramework::EngineUpdateFramework(UpdateEngine::Delegate& delegate, const AppInfo& info,
    const UpdateRules::PublicKey& key, Options options)
    : delegate_(delegate)
    , window_(std::make_unique<UpdateWindow>())
{
    UpdateEngine::Setup setup;
    setup.key = key;
    setup.runningVersion = info.shortVersion;
    setup.runningBuild = info.build;
    setup.arch = QSysInfo::currentCpuArchitecture().toStdString();
    if (!info.extraCaFile.empty())
        setup.extraCas = QSslCertificate::fromPath(QString::fromStdString(info.extraCaFile));
    setup.appImage = qEnvironmentVariable("APPIMAGE").toStdString();
    setup.downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
    setup.settings = options.settings;
    setup.presenter = window_.get();
    setup.relaunch = std::move(options.relaunch);
    engine_ = std::make_unique<UpdateEngine>(std::move(setup), delegate);
    QObject::connect(&schedule_, &QTimer::timeout, &schedule_, [this] {
        schedule_.setInterval(kPollMs);
        checkIfDue();
    });
    schedule_.setTimerType(Qt::VeryCoarseTimer);
    schedule_.start(kFirstCheckMs);
}

EngineUpdateFramework::~EngineUpdateFramework() = default;

UpdateFramework::Factory EngineUpdateFramework::factory(Options options)
{
    return [options](UpdateEngine::Delegate& delegate, const AppInfo& info, const UpdateRules::PublicKey& key) {
        return std::make_unique<EngineUpdateFramework>(delegate, info, key, options);
    };
}

void EngineUpdateFramework::checkForUpdates() { engine_->checkForUpdates(true); }

bool EngineUpdateFramework::automaticallyChecks() const { return engine_->automaticallyChecks(); }

void EngineUpdateFramework::setAutomaticallyChecks(bool on) { engine_->setAutomaticallyChecks(on); }

std::optional<QDateTime> EngineUpdateFramework::lastCheck() const { return engine_->lastCheck(); }

void EngineUpdateFramework::checkIfDue()
{
    if (!engine_->automaticallyChecks() || engine_->isBusy() || delegate_.holdsRelaunch())
        return;
    const auto last = engine_->lastCheck();
    if (last && last->secsTo(QDateTime::currentDateTimeUtc()) < kIntervalSeconds
        && *last <= QDateTime::currentDateTimeUtc())
        return;
    engine_->checkForUpdates(false);
}

} // namespace quillet
