/*
 * Lays out the login switch with its approval note and error line, and keeps them in step with a
 * LaunchAtLogin object. A click, a refresh and that object's changed signal all end in follow(),
 * which works out the look from the state and the error message and writes it to the widgets. The
 * constructor builds the widgets before it calls primaryChanged() and follow(), as both use them
 * without a null check.
 */
#include "intro/welcome_login_card.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/login_card_look.h"
#include "intro/welcome_switch.h"
#include "intro/welcome_symbol.h"
#include "notch/text_styles.h"
#include "platform/launch_at_login.h"

namespace quillet {

namespace {

// Only the start pointer is passed on, so the key must view a null-terminated string, not a slice
// of one.
QString local(std::string_view key) { return QCoreApplication::translate("Direct", key.data()); }

// Maps the states one to one; the return after the switch reads a value outside the enumerators as
// off.
LoginCardLook::State stateOf(LaunchAtLogin::State state)
{
    switch (state) {
    case LaunchAtLogin::State::off: return LoginCardLook::State::off;
    case LaunchAtLogin::State::on: return LoginCardLook::State::on;
    case LaunchAtLogin::State::needsApproval: return LoginCardLook::State::needsApproval;
    }
    return LoginCardLook::State::off;
}

} // namespace

WelcomeLoginCard::WelcomeLoginCard(LoginItem& item, std::function<bool()> openLoginItems, QWidget* parent)
    : WelcomeCard(parent), login_(new LaunchAtLogin(item, this)), openLoginItems_(std::move(openLoginItems))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    symbol_ = new WelcomeSymbol("power", palette().color(QPalette::Highlight), QSize(kPictureWidth, 22), this);
    header->addWidget(symbol_);
    title_ = makeText(local(LoginCardLook::kTitle), false, this);
    // The switch carries the same words for screen readers.
    title_->setAccessibleName(QString());
    header->addWidget(title_, 1);
    header->addSpacing(12);
    switch_ = new WelcomeSwitch(local(LoginCardLook::kTitle), this);
    header->addWidget(switch_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    approval_ = new QWidget(this);
    auto* approval = new QVBoxLayout(approval_);
    approval->setContentsMargins(kIndent, 0, 0, 0);
    approval->setSpacing(6);
    approvalText_ = makeText(local(LoginCardLook::kApproval), true, approval_);
    approval->addWidget(approvalText_);
    openItems_ = new QPushButton(local(LoginCardLook::kOpenLoginItems), approval_);
    openItems_->setFont(TextStyles::font(TextStyles::Style::callout));
    approval->addWidget(openItems_, 0, Qt::AlignLeft);
    column->addWidget(approval_);

    error_ = makeText({}, true, this);
    error_->setContentsMargins(kIndent, 0, 0, 0);
    column->addWidget(error_);
    column->addStretch(1);

    // clicked() comes from a click and not from setChecked(), so the setChecked() in follow() does
    // not write the state back to the login item.
    connect(switch_, &QAbstractButton::clicked, this, [this](bool on) {
        login_->setOn(on);
        // A refused change leaves the switch where the system says it is.
        follow();
    });
    connect(openItems_, &QPushButton::clicked, this, [this] {
        if (openLoginItems_)
            openLoginItems_();
    });
    connect(login_, &LaunchAtLogin::changed, this, &WelcomeLoginCard::follow);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Back from the system's settings: what changed there shows now.
        if (state == Qt::ApplicationActive && isVisible())
            refresh();
    });
    // Puts the title colour and the red in place now, without waiting for a first setPrimary().
    primaryChanged();
    follow();
}

// isVisibleTo() tells whether the note would show if the card did, so the answer holds while the
// window itself is still hidden.
QString WelcomeLoginCard::approvalNote() const { return approval_->isVisibleTo(this) ? approvalText_->text() : QString(); }

QString WelcomeLoginCard::errorLine() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

void WelcomeLoginCard::refresh()
{
    login_->refresh();
    // Called directly, so the widgets are brought up to date even if the refresh emits no changed
    // signal.
    follow();
}

void WelcomeLoginCard::follow()
{
    const std::optional<QString> message = login_->errorMessage();
    const LoginCardLook look = LoginCardLook::of(
        stateOf(login_->state()), message ? std::optional<std::string>(message->toStdString()) : std::nullopt);
    switch_->setChecked(look.switchOn);
    approval_->setVisible(look.approvalNote);
    // Without a callback the button would do nothing, so it stays hidden even when the approval
    // note shows.
    openItems_->setVisible(bool(openLoginItems_));
    error_->setVisible(look.errorLine.has_value());
    error_->setText(look.errorLine ? QString::fromStdString(*look.errorLine) : QString());
}

void WelcomeLoginCard::showEvent(QShowEvent* event)
{
    WelcomeCard::showEvent(event);
    refresh();
}

void WelcomeLoginCard::primaryChanged()
{
    // The error line was made as a secondary label, so setPrimary() has just tinted it grey; the
    // red has to be put back after each change of colour.
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, QColor(0xD7, 0x26, 0x2B));
    error_->setPalette(red);
    QPalette text = title_->palette();
    text.setColor(QPalette::WindowText, primary());
    title_->setPalette(text);
}

} // namespace quillet
