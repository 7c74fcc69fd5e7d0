/*
 * Lays out two cards with two value labels each, then refills the labels from the stats model. The
 * constructor does this once at its end, and Stats::changed repeats it. One index k from 0 to 3
 * ties the names, values and titles together: the first two entries belong to today, the last two
 * to the week, with rounds at even and focused time at odd positions.
 */
#include "settings/stats_pane.h"

#include <QLabel>
#include <QVBoxLayout>

#include "notch/text_styles.h"
#include "settings/card_section.h"
#include "settings/settings_context.h"
#include "settings/settings_texts.h"
#include "timer/stats.h"

namespace quillet {

StatsPane::StatsPane(SettingsContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    const char* names[] {"todayRounds", "todayFocused", "weekRounds", "weekFocused"};
    for (int section = 0; section < 2; ++section) {
        auto* card = new CardSection(SettingsTexts::localized(section == 0 ? "Today" : "This week"), this);
        for (int i = 0; i < 2; ++i) {
            // The second row of the second card gives 1 * 2 + 1 = 3, which is weekFocused.
            // refresh() relies on this order.
            const int k = section * 2 + i;
            values_[k] = new QLabel;
            values_[k]->setObjectName(QLatin1String(names[k]));
            values_[k]->setTextFormat(Qt::PlainText);
            QWidget* row = CardSection::row(SettingsTexts::localized(i == 0 ? "Rounds" : "Time focused"), {}, values_[k]);
            // Found by object name, so the row's title label has to be called rowTitle; refresh()
            // uses the result without a null check.
            labels_[k] = row->findChild<QLabel*>(QStringLiteral("rowTitle"));
            card->addRow(row);
        }
        layout->addWidget(card);
        if (section == 1)
            footer_ = card->footer();
    }
    layout->addStretch(1);
    // Without a stats model the pane is still built and keeps its dashes.
    if (context_.services.stats)
        connect(context_.services.stats, &Stats::changed, this, &StatsPane::refresh);
    refresh();
}

void StatsPane::refresh()
{
    const QLocale locale = context_.services.locale ? context_.services.locale() : QLocale::system();
    const Stats* stats = context_.services.stats;
    const bool loaded = stats && stats->isLoaded();
    for (int k = 0; k < 4; ++k) {
        QLabel* value = values_[k];
        // Starts from the pane's palette each time, so the colour of the earlier state does not
        // linger.
        QPalette p = palette();
        if (!loaded) {
            value->setText(QStringLiteral("\u2013"));
            p.setColor(QPalette::WindowText, CardSection::tertiaryColor(p));
            // Read out as the label alone.
            value->setAccessibleName(QStringLiteral(" "));
            labels_[k]->parentWidget()->setAccessibleName(labels_[k]->text());
        } else {
            // For k = 2 this picks the week's totals, and the even index then picks the rounds.
            const StatsTotals& totals = k < 2 ? stats->summary().today : stats->summary().week;
            value->setText(k % 2 == 0 ? locale.toString(qlonglong(totals.rounds))
                                      : Stats::focusTimeText(totals.focused, locale));
            p.setColor(QPalette::WindowText, CardSection::secondaryColor(p));
            value->setAccessibleName(value->text());
            // The row carries the whole reading, such as "Rounds, 5", since label and value are
            // separate widgets.
            labels_[k]->parentWidget()->setAccessibleName(labels_[k]->text() + QStringLiteral(", ") + value->text());
        }
        value->setPalette(p);
    }
    // Looked up on each refresh, so the named weekday follows the locale in use; a US English
    // locale gives Sunday.
    const QString weekday = locale.standaloneDayName(locale.firstDayOfWeek(), QLocale::LongFormat);
    footer_->setText(SettingsTexts::localized("A round counts once it reaches its goal, on the day it ends. Weeks "
                                              "start on %1, as set in the system's region settings.")
                         .arg(weekday));
    footer_->show();
}

} // namespace quillet
