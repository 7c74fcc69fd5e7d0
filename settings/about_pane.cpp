/*
 * Builds a column of three cards and wires their buttons to the callbacks in the context's
 * services. The three destructive buttons go through confirm(), which runs its callback after the
 * user has agreed. The pane does none of the resetting or deleting itself. It listens to Stats to
 * keep the Delete button in step with what is stored. The context is held by reference and read
 * again at each click, so it must outlive the pane.
 */
#include "settings/about_pane.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "notch/menu_bar_icon.h"
#include "notch/text_styles.h"
#include "settings/card_section.h"
#include "settings/settings_context.h"
#include "settings/settings_texts.h"
#include "timer/stats.h"

namespace quillet {
namespace {

constexpr int kIconSide = 56;

// No application icon exists yet: the tray mark on a rounded tile.
QPixmap iconPicture(const QPalette& palette, qreal scale)
{
    // The pixmap is sized in device pixels but drawn in logical ones. The ratio has to be set
    // before the painter opens, or the 56-unit drawing would fill just a corner at scale 2.
    QPixmap pixmap(QSize(kIconSide, kIconSide) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient fill(0, 0, 0, kIconSide);
    fill.setColorAt(0, QColor(58, 64, 92));
    fill.setColorAt(1, QColor(24, 26, 40));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, kIconSide - 4, kIconSide - 4), 12, 12);
    painter.fillPath(tile, fill);
    // The glyph is asked for in device pixels so that it isn't resampled: at scale 1.5 it is 60
    // pixels wide and lands on 40 logical units, which are 60 pixels again.
    const int mark = int(40 * scale);
    const QImage glyph = MenuBarIcon::image(mark, false, palette.color(QPalette::Highlight));
    painter.drawImage(QRectF((kIconSide - 40) / 2.0, (kIconSide - 40) / 2.0, 40, 40), glyph);
    return pixmap;
}

QPushButton* trailing(const QString& text)
{
    auto* button = new QPushButton(text);
    // In a dialog, an auto-default button could be pressed by Enter from another field.
    button->setAutoDefault(false);
    return button;
}

} // namespace

QString AboutPane::versionLine(const QString& version, const QString& build)
{
    // Each part falls back on its own: an empty version with build 12 reads "Version — (12)".
    const QString dash = QStringLiteral("\u2014");
    return SettingsTexts::localized("Version ") + (version.isEmpty() ? dash : version) + QStringLiteral(" (")
        + (build.isEmpty() ? dash : build) + QStringLiteral(")");
}

AboutPane::AboutPane(SettingsContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    PaneServices& services = context_.services;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    auto* identity = new CardSection({}, this);
    // Made without a parent; addRow() below hands it to the card.
    auto* who = new QWidget;
    auto* whoLayout = new QHBoxLayout(who);
    whoLayout->setContentsMargins(0, 6, 0, 6);
    whoLayout->setSpacing(14);
    auto* icon = new QLabel(who);
    icon->setPixmap(iconPicture(palette(), devicePixelRatioF()));
    icon->setFixedSize(kIconSide, kIconSide);
    whoLayout->addWidget(icon);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new QLabel(QStringLiteral("Quillet"), who);
    name->setFont(TextStyles::font(TextStyles::Style::title3, QFont::DemiBold));
    names->addWidget(name);
    QLabel* version = CardSection::secondary(
        versionLine(QCoreApplication::applicationVersion(), services.build), who, true);
    version->setObjectName(QStringLiteral("versionLine"));
    names->addWidget(version);
    whoLayout->addLayout(names, 1);
    // Gives a screen reader the name and version as one phrase.
    who->setAccessibleName(name->text() + QStringLiteral(", ") + version->text());
    identity->addRow(who);
    layout->addWidget(identity);

    auto* help = new CardSection(SettingsTexts::localized("Help"), this);
    if (services.makeAboutRows) {
        // Both the factory and the widget it returns may be absent; the card then starts with the
        // welcome row.
        if (QWidget* links = services.makeAboutRows())
            help->addRow(links);
    }
    QPushButton* show = trailing(SettingsTexts::localized("Show"));
    show->setObjectName(QStringLiteral("showWelcome"));
    connect(show, &QPushButton::clicked, this, [this] {
        // Looked up at the click, not captured when the pane is built, so a callback set later
        // still works.
        if (context_.services.perform)
            context_.services.perform(AppCommand::plain(AppCommand::Kind::showWelcome));
    });
    help->addRow(CardSection::row(SettingsTexts::localized("Show welcome"), {}, show));
    layout->addWidget(help);

    auto* data = new CardSection(SettingsTexts::localized("Reset and data"), this);
    reset_ = trailing(SettingsTexts::localized("Reset"));
    delete_ = trailing(SettingsTexts::localized("Delete"));
    erase_ = trailing(SettingsTexts::localized("Erase"));
    data->addRow(CardSection::row(SettingsTexts::localized("Reset settings"),
        SettingsTexts::localized("Puts every setting back to its default."), reset_));
    data->addRow(CardSection::row(SettingsTexts::localized("Delete stats"),
        SettingsTexts::localized("Removes every round and note on this computer."), delete_));
    data->addRow(CardSection::row(SettingsTexts::localized("Erase everything"),
        SettingsTexts::localized("Settings, stats and notes. This can’t be undone."), erase_));
    data->setFooter(SettingsTexts::localized("Stats stay on this computer. Rounds older than two years are removed."));
    layout->addWidget(data);
    layout->addStretch(1);

    connect(reset_, &QPushButton::clicked, this, [this] {
        confirm(SettingsTexts::localized("Reset all settings?"),
            SettingsTexts::localized("Every setting goes back to its default. This can’t be undone."),
            SettingsTexts::localized("Reset"), [this] {
                if (context_.services.resetSettings)
                    context_.services.resetSettings();
            });
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        confirm(SettingsTexts::localized("Delete all stats?"),
            SettingsTexts::localized(
                "Every recorded round and its note will be deleted from this computer. This can’t be undone."),
            SettingsTexts::localized("Delete"), [this] {
                if (context_.services.perform)
                    context_.services.perform(AppCommand::plain(AppCommand::Kind::deleteAllStats));
            });
    });
    connect(erase_, &QPushButton::clicked, this, [this] {
        confirm(SettingsTexts::localized("Erase all Quillet data?"), SettingsTexts::localized("This can’t be undone."),
            SettingsTexts::localized("Erase"), [this] {
                if (context_.services.perform)
                    context_.services.perform(AppCommand::plain(AppCommand::Kind::eraseAllData));
            });
    });
    // Without stats there is nothing to follow, and followStats() leaves Delete disabled.
    if (services.stats)
        connect(services.stats, &Stats::changed, this, &AboutPane::followStats);
    // The signal reports later changes, so the first state is set by hand. This must come after
    // delete_ is created.
    followStats();
}

void AboutPane::followStats()
{
    delete_->setEnabled(context_.services.stats && context_.services.stats->storedRounds() != 0);
}

void AboutPane::confirm(const QString& title, const QString& message, const QString& button, std::function<void()> then)
{
    // One question at a time. confirmation_ is a QPointer and clears itself once the box is
    // destroyed, which lets the next question open.
    if (confirmation_)
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QAbstractButton* yes = box->addButton(button, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Enter and Escape both land on Cancel, so a stray key changes nothing.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The lambda keeps its own copy of the callback, because confirm() has returned long before a
    // button is clicked. Any button but the destructive one just closes the box.
    connect(box, &QMessageBox::buttonClicked, this, [yes, then](QAbstractButton* clicked) {
        if (clicked == yes)
            then();
    });
    confirmation_ = box;
    // open() doesn't block; the answer arrives through buttonClicked.
    box->open();
}

} // namespace quillet
