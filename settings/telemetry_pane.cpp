/*
 * Builds the usage sharing switch and its explaining texts, provided the context has callbacks to
 * read and to write the setting. The switch acts directly on those callbacks. The pane is built
 * once and does not listen for changes made elsewhere.
 */
#include "settings/telemetry_pane.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "settings/card_section.h"
#include "settings/settings_context.h"
#include "settings/settings_link_row.h"
#include "settings/settings_texts.h"

namespace quillet {

TelemetryPane::TelemetryPane(SettingsContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    const std::optional<UsageSharing>& usage = context_.services.usage;
    // Reading and writing are both required; erase is optional and is checked when needed.
    // Returning here leaves toggle_ null.
    if (!usage || !usage->isOn || !usage->setOn) {
        layout->addStretch(1);
        return;
    }
    auto direct = [](const char* key) { return SettingsTexts::direct(key); };

    auto* share = new CardSection({}, this);
    toggle_ = new QCheckBox(direct("Share anonymous usage data"));
    toggle_->setObjectName(QStringLiteral("usageSharing"));
    // Set before the connect, so showing the stored value does not run the handler.
    toggle_->setChecked(usage->isOn());
    connect(toggle_, &QCheckBox::toggled, this, [this](bool on) {
        // Fetched from the context at each toggle and dereferenced unchecked, so usage must stay
        // set for as long as the switch exists.
        const UsageSharing& sharing = *context_.services.usage;
        // When the stored value already agrees, nothing is written and nothing is erased.
        if (on == sharing.isOn())
            return;
        // Sharing goes off before the erase; the other way round, it would still be on for a
        // moment after the data was dropped.
        sharing.setOn(on);
        // Off forgets what was kept at once, whatever the reporter does itself.
        if (!on && sharing.erase)
            sharing.erase();
    });
    share->addRow(toggle_);
    share->setFooter(direct("Helps us make Quillet better."));
    layout->addWidget(share);

    auto* shared = new CardSection(direct("What is shared"), this);
    QLabel* what = new QLabel(
        direct("How you use Quillet and basic facts about your computer, so we can improve future versions."));
    what->setWordWrap(true);
    shared->addRow(what);
    layout->addWidget(shared);

    auto* never = new CardSection(direct("Never shared"), this);
    never->addRow(new QLabel(direct("Nothing that identifies you.")));
    never->setFooter(direct("Sent to PostHog and stored in the US. Your internet address reaches PostHog like it "
                            "reaches any website; it is not stored, and no place is worked out from it. Turning this "
                            "off stops all of it at once and deletes this computer's random ID."));
    layout->addWidget(never);

    auto* link = new CardSection({}, this);
    link->addRow(new SettingsLinkRow(direct("Privacy policy"), context_.services.privacyPolicy));
    layout->addWidget(link);
    layout->addStretch(1);
}

} // namespace quillet
