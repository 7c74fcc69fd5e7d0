/*
 * Lays out the login switch with its approval and note rows, the menu bar switch and the update
 * section; the login part needs a login item and the update section an updater. A click writes to
 * LaunchAtLogin or Preferences, and when those signal a change the widgets are set from what they
 * report, through refreshLogin() or the settingChanged handler. The context is kept by reference
 * and read in later callbacks, so it must outlive the pane, and its preferences must not be null.
 */
#include "settings/general_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "notch/text_styles.h"
#include "preferences/preferences.h"
#include "settings/form_row.h"
#include "settings/form_section.h"
#include "platform/launch_at_login.h"
#include "settings/settings_context.h"
#include "settings/settings_texts.h"
#include "settings/update_settings_section.h"

namespace quillet {

namespace {

QString text(const char* key) { return SettingsTexts::localized(key); }

QLabel* callout(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(TextStyles::font(TextStyles::Style::callout));
    return label;
}

} // namespace

GeneralPane::GeneralPane(SettingsContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* section = new FormSection({}, this);

    if (context.loginItem) {
        login_ = new LaunchAtLogin(*context.loginItem, this);
        loginRow_ = FormRow::makeSwitch(text("Open at login"));
        section->addRow(loginRow_);
        // The flip asks the system; the switch then shows what it reports.
        connect(loginRow_->check(), &QCheckBox::clicked, this, [this](bool on) { login_->setOn(on); });

        // Made without a parent: addRow() gives it one before refreshLogin() first calls
        // setVisible(), which could otherwise open it as a window of its own.
        approval_ = new QWidget;
        auto* approval = new QHBoxLayout(approval_);
        approval->setContentsMargins(0, 6, 0, 6);
        QLabel* waiting = callout(text("Waiting for your approval in the system's settings."), approval_);
        waiting->setForegroundRole(QPalette::PlaceholderText);
        approval->addWidget(waiting, 1);
        // The desktop has no page that approves login items: nothing to open.
        auto* open = new QPushButton(text("Open Login Items"), approval_);
        open->setVisible(false);
        approval->addWidget(open);
        section->addRow(approval_);

        // Error and problem share one row, so one hairline serves both and refreshLogin() can hide
        // them together.
        auto* notes = new QWidget;
        auto* noteLayout = new QVBoxLayout(notes);
        // Under the switch's title, past its box.
        noteLayout->setContentsMargins(notes->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                + notes->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing),
            4, 0, 6);
        error_ = callout({}, notes);
        QPalette red = error_->palette();
        red.setColor(QPalette::WindowText, QColor(220, 38, 38));
        error_->setPalette(red);
        problem_ = callout({}, notes);
        problem_->setForegroundRole(QPalette::PlaceholderText);
        noteLayout->addWidget(error_);
        noteLayout->addWidget(problem_);
        section->addRow(notes);
        connect(login_, &LaunchAtLogin::changed, this, &GeneralPane::refreshLogin);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                login_->refresh();
        });
    }

    menuBar_ = FormRow::makeSwitch(text("Show in menu bar"));
    section->addRow(menuBar_);
    Preferences& preferences = *context.preferences;
    menuBar_->check()->setChecked(preferences.showInMenuBar());
    // Unlike toggled, clicked is not emitted by setChecked(), so setting the box from the stored
    // value never writes that value back. The login switch relies on the same.
    connect(menuBar_->check(), &QCheckBox::clicked, this,
        [this](bool on) { context_.preferences->setShowInMenuBar(on); });
    connect(&preferences, &Preferences::settingChanged, this, [this](Setting setting) {
        if (setting == Setting::showInMenuBar)
            menuBar_->check()->setChecked(context_.preferences->showInMenuBar());
    });

    layout->addWidget(section);
    if (context.updater) {
        // reminderWords may be unset, so it is tested before it is called. The section gets a
        // question it can ask again, not an answer fixed at construction.
        updates_ = new UpdateSettingsSection(*context.updater,
            [this] { return context_.reminderWords && context_.reminderWords().has_value(); },
            context.checkForUpdates, this);
        layout->addWidget(updates_);
    }
    layout->addStretch(1);
    refreshLogin();
}

GeneralPane::~GeneralPane() = default;

QCheckBox* GeneralPane::openAtLogin() const { return loginRow_ ? loginRow_->check() : nullptr; }
QCheckBox* GeneralPane::showInMenuBar() const { return menuBar_->check(); }

void GeneralPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (login_)
        login_->refresh();
}

void GeneralPane::refreshLogin()
{
    // Without a login item none of the login widgets was made, so everything below depends on this
    // return.
    if (!login_)
        return;
    using State = LaunchAtLogin::State;
    const State state = login_->state();
    // Waiting for approval counts as on: with needsApproval the switch is checked and the approval
    // row shows. With off the switch is clear, and only then can the problem text show.
    loginRow_->check()->setChecked(state != State::off);
    approval_->setVisible(state == State::needsApproval);
    const auto error = login_->errorMessage();
    error_->setText(error.value_or(QString()));
    // This sets the label's own flag, which isHidden() reads below. isVisible() would stay false
    // while the notes row is hidden, and the row could then never come back.
    error_->setVisible(error.has_value());
    problem_->setText(login_->problem());
    problem_->setVisible(state == State::off && !login_->problem().isEmpty());
    // Hairline rows stay out of sight with nothing in them.
    error_->parentWidget()->setVisible(!error_->isHidden() || !problem_->isHidden());
}

} // namespace quillet
