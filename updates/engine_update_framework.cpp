/*
 * Joins the update engine to its window and, when a wake timer is supplied, to a schedule for
 * automatic checks. The schedule asks the engine through hooks whether and when to check, and the
 * engine reports each finished cycle back so the schedule can go on. Checks asked for by the user
 * go straight to the engine.
 */
#include "updates/engine_update_framework.h"

#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include "updates/update_schedule.h"
#include "updates/update_window.h"

namespace quillet {

EngineUpdateFramework::EngineUpdateFramework(UpdateEngine::Delegate& delegate, const AppInfo& info,
    const UpdateRules::PublicKey& key, Options options)
    : delegate_(delegate)
    , window_(std::make_unique<UpdateWindow>())
{
    // Filled in before use because the engine and the schedule both receive this clock, so they
    // agree on the time.
    if (!options.now)
        options.now = [] { return QDateTime::currentDateTimeUtc(); };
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
    // A plain pointer: window_ keeps ownership and has to outlive the engine's use of it.
    setup.presenter = window_.get();
    setup.relaunch = std::move(options.relaunch);
    setup.now = options.now;
    // The schedule is created after the engine and may not exist at all, hence the test. Only an
    // error of kind failed counts as a failure; other kinds are passed on as an ordinary finish.
    setup.cycleFinished = [this](const std::optional<UpdateError>& error) {
        if (schedule_)
            schedule_->checkFinished(error && error->kind == UpdateError::Kind::failed);
    };
    engine_ = std::make_unique<UpdateEngine>(std::move(setup), delegate);

    // Without a wake timer there is no schedule, and checks happen only on request.
    wake_ = options.makeWake ? options.makeWake() : nullptr;
    if (!wake_)
        return;
    UpdateSchedule::Hooks hooks;
    hooks.now = options.now;
    hooks.isOn = [this] { return engine_->automaticallyChecks(); };
    hooks.lastCheck = [this] { return engine_->lastCheck(); };
    hooks.mayCheck = [this] { return !engine_->isBusy() && !delegate_.holdsRelaunch(); };
    // False marks a scheduled check; checkForUpdates() below passes true for one the user asked
    // for.
    hooks.check = [this] { engine_->checkForUpdates(false); };
    schedule_ = std::make_unique<UpdateSchedule>(*wake_, std::move(hooks));
}

EngineUpdateFramework::~EngineUpdateFramework() = default;

UpdateFramework::Factory EngineUpdateFramework::factory(Options options)
{
    // Captured by value, so the factory can outlive the caller's options and be called more than
    // once.
    return [options](UpdateEngine::Delegate& delegate, const AppInfo& info, const UpdateRules::PublicKey& key) {
        return std::make_unique<EngineUpdateFramework>(delegate, info, key, options);
    };
}

void EngineUpdateFramework::checkForUpdates() { engine_->checkForUpdates(true); }

bool EngineUpdateFramework::automaticallyChecks() const { return engine_->automaticallyChecks(); }

void EngineUpdateFramework::setAutomaticallyChecks(bool on)
{
    engine_->setAutomaticallyChecks(on);
    // The schedule reads the setting through its isOn hook, so the engine must hold the new value
    // before this call.
    if (schedule_)
        schedule_->rearm();
}

std::optional<QDateTime> EngineUpdateFramework::lastCheck() const { return engine_->lastCheck(); }

} // namespace quillet
