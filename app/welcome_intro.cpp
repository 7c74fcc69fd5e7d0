#include "app/welcome_intro.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_model.h"
#include "platform/log.h"

namespace quillet {

namespace {

QString direct(const char* text) { return QCoreApplication::translate("Direct", text); }

// Closing the window ends the intro like "Done" does.
class WelcomeWindow final : public QWidget {
public:
    explicit WelcomeWindow(std::function<void()> onDone) : onDone_(std::move(onDone)) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (auto done = std::exchange(onDone_, {}))
            done();
    }

private:
    std::function<void()> onDone_;
};

} // namespace

WelcomeIntro::WelcomeIntro(
    AppModel& model, bool opensOnEffects, std::optional<IntroReturn> returning, std::function<void()> onClose)
    : model_(model), opensOnEffects_(opensOnEffects), returning_(std::move(returning)), onClose_(std::move(onClose))
{
}

WelcomeIntro::~WelcomeIntro()
{
    if (window_)
        window_->deleteLater();
}

void WelcomeIntro::start()
{
    qCInfo(Log::app()).noquote()
        << QStringLiteral("Intro shown at %1").arg(QLatin1String(opensOnEffects_ ? "effects" : "welcome"));
    model_.preferences().setWelcomeSeen(true);

    auto* window = new WelcomeWindow([this] { finish(); });
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Quillet"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(40, 32, 40, 28);
    layout->setSpacing(6);
    auto* title = new QLabel(direct("Welcome to Quillet"), window);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(24);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    for (const char* line : {"Little breaks for your eyes and your mind.", "Let's get you set up."}) {
        auto* label = new QLabel(direct(line), window);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addSpacing(16);
    auto* done = new QPushButton(direct("Done"), window);
    done->setDefault(true);
    QObject::connect(done, &QPushButton::clicked, window, &QWidget::close);
    layout->addWidget(done, 0, Qt::AlignCenter);
    window_ = window;
    window->show();
    window->raise();
    window->activateWindow();
}

void WelcomeIntro::show()
{
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WelcomeIntro::finish()
{
    if (std::exchange(finished_, true))
        return;
    model_.modes().saveIntro(BreakModes::Intro::done);
    model_.modes().takeIntroReturn();
    if (window_)
        window_->close();
    // The closing action releases this object; copy what is needed first.
    AppModel& model = model_;
    if (auto onClose = std::exchange(onClose_, {}))
        onClose();
    model.startReminder();
}

} // namespace quillet
