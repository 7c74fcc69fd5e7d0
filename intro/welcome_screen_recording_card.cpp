/*
 * Builds the permission card once and then keeps it in step with the access object. follow() turns
 * the access status into a look, replaces the text lines, shows or hides the check and the
 * buttons, and ends with arrangeButtons(). The Continue button, refresh() and the changed signal
 * lead there, and the settings button gets there through refresh(). arrangeButtons() also runs on
 * each resize, because the choice between a row and a stack depends on the card's width.
 */
#include "intro/welcome_screen_recording_card.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "core/screen_recording_card_look.h"
#include "effects/screen_recording_access.h"
#include "intro/welcome_symbol.h"
#include "notch/text_styles.h"

namespace quillet {

namespace {

// The length of the view is dropped here, so the titles and lines of the look must be
// null-terminated as well.
QString local(std::string_view key) { return QCoreApplication::translate("Direct", key.data()); }

QPushButton* smallButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(TextStyles::font(TextStyles::Style::callout));
    // Keeps the button at its size hint, the width arrangeButtons() adds up to see whether two fit
    // side by side.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

WelcomeScreenRecordingCard::WelcomeScreenRecordingCard(ScreenRecordingAccess& access, Actions actions, QWidget* parent)
    : WelcomeCard(parent), access_(access), actions_(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(new WelcomeSymbol(
        "rectangle.dashed.badge.record", palette().color(QPalette::Highlight), QSize(kPictureWidth, 22), this));
    title_ = makeText({}, false, this);
    header->addWidget(title_, 1);
    header->addSpacing(12);
    // The check and the Continue button share the header's right end; follow() shows at most one
    // of them.
    check_ = new WelcomeSymbol("checkmark.circle.fill", QColor(0x28, 0xA7, 0x45), QSize(20, 20), this);
    check_->setAccessibleName(local("Allowed"));
    header->addWidget(check_, 0, Qt::AlignVCenter);
    continue_ = new QPushButton(local("Continue"), this);
    continue_->setAccessibleName(local("Continue to Screen Recording"));
    header->addWidget(continue_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kIndent, 0, 0, 0);
    body->setSpacing(8);
    // The lines get a column of their own, so follow() can swap them while the button row keeps
    // its place below.
    lineColumn_ = new QVBoxLayout;
    lineColumn_->setSpacing(8);
    body->addLayout(lineColumn_);
    buttonRow_ = new QWidget(this);
    // The card's width decides how the buttons stand, not the other way round.
    buttonRow_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    buttonLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, buttonRow_);
    buttonLayout_->setContentsMargins(0, 0, 0, 0);
    restart_ = smallButton(local(ScreenRecordingCardLook::label(ScreenRecordingCardLook::Button::restart)), buttonRow_);
    openSettings_
        = smallButton(local(ScreenRecordingCardLook::label(ScreenRecordingCardLook::Button::openSettings)), buttonRow_);
    buttonLayout_->addWidget(restart_, 0, Qt::AlignLeft);
    buttonLayout_->addWidget(openSettings_, 0, Qt::AlignLeft);
    buttonLayout_->addStretch(1);
    body->addWidget(buttonRow_);
    column->addLayout(body);
    column->addStretch(1);

    // Reads the status again straight after the request, without waiting for a changed signal.
    connect(continue_, &QPushButton::clicked, this, [this] {
        access_.request();
        follow();
    });
    connect(restart_, &QPushButton::clicked, this, [this] {
        if (actions_.perform)
            actions_.perform(AppCommand::plain(AppCommand::Kind::relaunch));
    });
    connect(openSettings_, &QPushButton::clicked, this, &WelcomeScreenRecordingCard::openSettings);
    connect(&access_, &ScreenRecordingAccess::changed, this, &WelcomeScreenRecordingCard::follow);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Back from the system's settings: what changed there shows now.
        if (state == Qt::ApplicationActive && isVisible())
            refresh();
    });
    primaryChanged();
    follow();
}

QString WelcomeScreenRecordingCard::title() const { return title_->text(); }

QStringList WelcomeScreenRecordingCard::lines() const
{
    QStringList out;
    for (QLabel* line : lines_)
        out.push_back(line->text());
    return out;
}

// A button counts when neither it nor buttonRow_ is hidden, so the list is also right before the
// window is shown.
QList<QPushButton*> WelcomeScreenRecordingCard::buttons() const
{
    QList<QPushButton*> out;
    for (QPushButton* button : {restart_, openSettings_}) {
        if (button->isVisibleTo(this))
            out.push_back(button);
    }
    return out;
}

bool WelcomeScreenRecordingCard::buttonsStacked() const { return buttonLayout_->direction() == QBoxLayout::TopToBottom; }

void WelcomeScreenRecordingCard::refresh()
{
    access_.refresh();
    follow();
}

void WelcomeScreenRecordingCard::follow()
{
    const ScreenRecordingCardLook look = ScreenRecordingCardLook::of(access_.status());
    title_->setText(local(look.title));
    check_->setVisible(look.trailing == ScreenRecordingCardLook::Trailing::check);
    continue_->setVisible(look.trailing == ScreenRecordingCardLook::Trailing::continueButton);
    // Deleting a label also takes it out of lineColumn_ and nulls its entry in the base class's
    // list, so only lines_ is left to clear.
    for (QLabel* line : lines_)
        delete line;
    lines_.clear();
    for (std::string_view text : look.lines) {
        QLabel* line = makeText(local(text), true, this);
        lineColumn_->addWidget(line);
        // Shown by hand, since a child made under a card already on screen starts out hidden.
        line->setVisible(true);
        lines_.push_back(line);
    }
    using B = ScreenRecordingCardLook::Button;
    const auto has = [&look](B button) { return std::find(look.buttons.begin(), look.buttons.end(), button) != look.buttons.end(); };
    restart_->setVisible(has(B::restart));
    // A desktop without a privacy page has nothing to open.
    openSettings_->setVisible(has(B::openSettings) && actions_.hasPrivacySettings && actions_.hasPrivacySettings());
    // isHidden() reads each button's own flag; isVisible() would also be false while the card is
    // not on screen, and the row would be hidden with it.
    buttonRow_->setVisible(!restart_->isHidden() || !openSettings_->isHidden());
    // Comes last because it reads the hidden flags set above.
    arrangeButtons();
}

void WelcomeScreenRecordingCard::openSettings()
{
    // Only a page that opened can have been used to allow it: otherwise
    // "Restart Quillet" would promise what never happened.
    if (actions_.openPrivacySettings && actions_.openPrivacySettings())
        access_.setSentToAllowThisRun();
    // Follows the mark, so the look is built from a status read after it was set; it runs as well
    // when no page opened.
    refresh();
}

void WelcomeScreenRecordingCard::arrangeButtons()
{
    const bool both = !restart_->isHidden() && !openSettings_->isHidden();
    // Hints of 90 and 120 px want 90 + 8 + 120 = 218 px. A card 320 px wide leaves 320 - 40 - 56 =
    // 224, so they stand in a row; one of 300 px leaves 204 and they are stacked. A single visible
    // button counts as fitting at any width.
    const int wanted = restart_->sizeHint().width() + 8 + openSettings_->sizeHint().width();
    const bool fits = !both || wanted <= width() - 2 * kMargin - kIndent;
    buttonLayout_->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    buttonLayout_->setSpacing(fits ? 8 : 6);
}

void WelcomeScreenRecordingCard::showEvent(QShowEvent* event)
{
    WelcomeCard::showEvent(event);
    refresh();
}

void WelcomeScreenRecordingCard::resizeEvent(QResizeEvent* event)
{
    WelcomeCard::resizeEvent(event);
    // Chosen anew at each size, so stacked buttons return to a row once the card is wide enough.
    arrangeButtons();
}

// Only the title is coloured here, as setPrimary() has already retinted the greyed lines.
void WelcomeScreenRecordingCard::primaryChanged()
{
    QPalette text = title_->palette();
    text.setColor(QPalette::WindowText, primary());
    title_->setPalette(text);
}

} // namespace quillet
