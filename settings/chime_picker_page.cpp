/*
 * Shows the chosen chime in a header with a player, and below it a list of the sounds by group.
 * The widgets are not updated in place: rebuild() throws them away and makes new ones when the
 * choice, the width or the tall layout changes. Clicks leave as commands through the services'
 * perform callback, and the page follows once Preferences reports the new setting. rebuild() sets
 * startAt_ before makeHeader() and makeList() read it, and makeList() finds the row that
 * scrollToStart() later brings into view.
 */
#include "settings/chime_picker_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/chime_picker_layout.h"
#include "notch/text_styles.h"
#include "preferences/preferences.h"
#include "settings/card_section.h"
#include "settings/chime_player.h"
#include "settings/chime_row.h"
#include "settings/chime_texts.h"
#include "settings/heading_label.h"
#include "settings/pane_symbols.h"
#include "settings/settings_context.h"
#include "settings/settings_texts.h"
#include "signals/chime_length_text.h"

namespace quillet {
namespace {

QLabel* heading(const QString& text, TextStyles::Style style, QWidget* parent)
{
    auto* label = new HeadingLabel(text, parent);
    label->setFont(TextStyles::font(style, QFont::DemiBold));
    return label;
}

QLabel* line(const QString& text, QWidget* parent, TextStyles::Style style = TextStyles::Style::callout)
{
    QLabel* label = CardSection::secondary(text, parent);
    label->setFont(TextStyles::font(style));
    return label;
}

// A rounded panel in the primary colour at 6 %, or with a tint of its own.
class Panel : public QWidget {
public:
    Panel(double opacity, QWidget* parent) : QWidget(parent), opacity_(opacity) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(opacity_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    double opacity_;
};

// The chosen name with a checkmark in front.
class ChosenName : public QLabel {
public:
    ChosenName(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setFont(TextStyles::font(TextStyles::Style::title2, QFont::DemiBold));
        // Leaves room at the left for the checkmark. The font must be set first, since the margin
        // is measured from it.
        setContentsMargins(fontMetrics().height() + 6, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The text goes first, then the mark into the empty margin. Its side is the font's ascent,
        // less than the margin, so the two don't touch.
        QLabel::paintEvent(event);
        QPainter painter(this);
        const int side = fontMetrics().ascent();
        PaneSymbols::paint(painter, "checkmark.circle.fill", QRectF(0, (height() - side) / 2.0, side, side),
            palette().color(QPalette::Highlight));
    }
};

} // namespace

ChimePickerPage::ChimePickerPage(SettingsContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Preferences may be absent; the page then looks as it does for a random chime, with the box
    // unchecked.
    if (context_.preferences) {
        connect(context_.preferences, &Preferences::settingChanged, this, [this](Setting s) {
            // Other settings don't alter what is shown, and a needless rebuild would replace the
            // widgets under the user's pointer.
            if (s == Setting::chimeSound || s == Setting::chimeRandom)
                rebuild();
        });
    }
    rebuild();
}

void ChimePickerPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rows' track width is computed from the page width, so a new width needs new rows. A new
    // height matters just when it crosses the tall limit.
    if (ChimePickerLayout::isTall(height()) != tall_ || event->oldSize().width() != width())
        rebuild();
    // For a page already visible when its size arrives; showEvent() covers the other order.
    // startShown_ lets the first of them win.
    if (!startShown_ && isVisible())
        scrollToStart();
}

void ChimePickerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!startShown_)
        scrollToStart();
}

void ChimePickerPage::rebuild()
{
    // An empty value stands for random throughout the page: no sound in the header and no selected
    // row.
    const auto chosen = context_.preferences ? context_.preferences->chosenChime() : std::nullopt;
    startAt_ = chosen;
    tall_ = ChimePickerLayout::isTall(height());
    // The old widgets may be in the middle of their own click.
    for (QWidget* old : {header_.data(), static_cast<QWidget*>(scroll_.data())}) {
        if (old) {
            old->hide();
            // Taking the old widgets out of the parent at once removes them from the layout, while
            // deleteLater() waits until the click that led here has finished. In the short layout
            // the header sits inside the scroll area, so it is detached separately.
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    // scroll_ still points to the old area, whose deletion is pending, so its position can be read
    // here. On the first build there is none, and -1 marks that.
    const int oldScroll = scroll_ ? scroll_->verticalScrollBar()->value() : -1;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the viewport's width the same however long the list is.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(scroll_);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // With enough height the header stays fixed above the scrolling list; otherwise it scrolls
    // away with it, leaving the rows more room.
    if (tall_) {
        header_ = makeHeader(this);
        layout->addWidget(header_);
    } else {
        header_ = makeHeader(content);
        contentLayout->addWidget(header_);
    }
    contentLayout->addWidget(makeList(content));
    contentLayout->addStretch(1);
    scroll_->setWidget(content);
    layout->addWidget(scroll_, 1);
    // Keeps the user's place across a rebuild. Before the first scroll to the chosen row there is
    // no place worth keeping.
    if (oldScroll >= 0 && startShown_) {
        // setValue() limits itself to the bar's current range, so the content needs its size
        // first.
        scroll_->widget()->adjustSize();
        scroll_->verticalScrollBar()->setValue(oldScroll);
    }
}

QWidget* ChimePickerPage::makeHeader(QWidget* parent)
{
    PaneServices& services = context_.services;
    auto* header = new QFrame(parent);
    header->setObjectName(QStringLiteral("chimeHeader"));
    header->setFrameShape(QFrame::NoFrame);
    header->setAutoFillBackground(true);
    QPalette p = header->palette();
    QColor tint = p.color(QPalette::Window);
    const QColor primary = p.color(QPalette::WindowText);
    // Mixes 4 % of the text colour into the background, which darkens a light page and lightens a
    // dark one: white with black text becomes 0.96 grey.
    tint.setRgbF(tint.redF() * 0.96 + primary.redF() * 0.04, tint.greenF() * 0.96 + primary.greenF() * 0.04,
        tint.blueF() * 0.96 + primary.blueF() * 0.04);
    p.setColor(QPalette::Window, tint);
    header->setPalette(p);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(heading(SettingsTexts::localized("Current selection"), TextStyles::Style::title3, header));
    titles->addWidget(line(SettingsTexts::localized("The sound that plays when a focus or break ends."), header));
    layout->addLayout(titles);

    // The stored id goes through resolve(), here and in makeList(), so the header and the selected
    // row agree on the same sound.
    const std::optional<ChimeSound> sound = startAt_ ? std::optional(ChimeSound::resolve(*startAt_)) : std::nullopt;
    auto* current = new QVBoxLayout;
    current->setSpacing(4);
    auto* name = new ChosenName(sound ? QString::fromStdString(sound->name) : SettingsTexts::localized("Random"), header);
    name->setObjectName(QStringLiteral("currentName"));
    current->addWidget(name);
    if (sound) {
        current->addWidget(line(QString::fromStdString(sound->summary), header));
        current->addWidget(line(ChimeTexts::groupAndLength(*sound), header));
    } else {
        current->addWidget(line(ChimeTexts::counted("A different sound each time, from all %lld."), header));
        current->addWidget(line(SettingsTexts::localized("Never the same one twice in a row."), header));
    }
    current->addSpacing(6);
    auto perform = services.perform;
    // An empty id means random and turns the play button into playChime; otherwise it previews
    // this one sound.
    const std::string id = sound ? sound->id : std::string();
    // The callback owns copies of perform and id, so it doesn't depend on this function's locals
    // or on the page.
    auto* player = new ChimePlayer(services.chime, services.clock, sound, [perform, id] {
        if (!perform)
            return;
        perform(id.empty() ? AppCommand::plain(AppCommand::Kind::playChime) : AppCommand::previewChime(id));
    }, perform, header);
    player->setObjectName(QStringLiteral("currentPlayer"));
    current->addWidget(player);
    if (!sound) {
        current->addSpacing(2);
        current->addWidget(line(SettingsTexts::localized("The play button plays one at random."), header,
            TextStyles::Style::footnote));
    }
    layout->addLayout(current);
    return header;
}

QWidget* ChimePickerPage::makeList(QWidget* parent)
{
    PaneServices& services = context_.services;
    auto* list = new QWidget(parent);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(20, 20, 6, 20);
    layout->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(heading(SettingsTexts::localized("Choose a sound"), TextStyles::Style::title3, list));
    titles->addWidget(line(
        SettingsTexts::localized("Click one to use it and hear it. The small play button only plays it."), list));
    layout->addLayout(titles);

    auto* randomPanel = new Panel(0.06, list);
    auto* randomLayout = new QHBoxLayout(randomPanel);
    randomLayout->setContentsMargins(16, 12, 16, 12);
    auto* randomTexts = new QVBoxLayout;
    randomTexts->setSpacing(2);
    auto* random = new QCheckBox(SettingsTexts::localized("Randomize chimes"), randomPanel);
    random->setObjectName(QStringLiteral("chimeRandom"));
    // Set before the signal is connected. The other way round, each rebuild with random on would
    // send the setting out again as a command.
    random->setChecked(context_.preferences && context_.preferences->chimeRandom());
    auto perform = services.perform;
    connect(random, &QCheckBox::toggled, this, [perform](bool on) {
        if (perform)
            perform(AppCommand::setChimeRandom(on));
    });
    randomTexts->addWidget(random);
    randomTexts->addWidget(line(
        ChimeTexts::counted("A different sound each time, from all %lld. Never the same one twice in a row."),
        randomPanel, TextStyles::Style::footnote));
    randomLayout->addLayout(randomTexts, 1);
    layout->addWidget(randomPanel);

    const double listWidth = ChimePickerLayout::listWidth(width());
    const double track = ChimePickerLayout::trackWidth(listWidth);
    // Empty for a random choice, so that no row below counts as selected.
    const std::optional<std::string> shown
        = startAt_ ? std::optional(ChimeSound::resolve(*startAt_).id) : std::nullopt;
    // The old rows are about to be deleted. If no row is selected this time, the pointer must stay
    // null.
    startRow_ = nullptr;
    for (const auto& [group, unused] : EnumNames<ChimeGroup>::cases) {
        (void)unused;
        auto* card = new Panel(0.06, list);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(8, 16, 8, 8);
        cardLayout->setSpacing(10);
        auto* head = new QVBoxLayout;
        head->setContentsMargins(8, 0, 8, 0);
        head->setSpacing(2);
        // The qualifier is needed: the local title is already in scope in its own initializer and
        // would hide the function.
        QLabel* title = heading(SettingsTexts::localized(quillet::title(group)), TextStyles::Style::body, card);
        head->addWidget(title);
        head->addWidget(line(SettingsTexts::localized(quillet::summary(group)), card));
        cardLayout->addLayout(head);
        auto* rows = new QVBoxLayout;
        rows->setSpacing(0);
        const std::vector<ChimeSound> sounds = ChimeSound::sounds(group);
        // The divider rule looks at the whole group and the selection, not at one row, so it gets
        // the ids in list order.
        std::vector<std::string> ids;
        for (const ChimeSound& s : sounds)
            ids.push_back(s.id);
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            const bool selected = shown && sounds[i].id == *shown;
            auto* row = new ChimeRow(sounds[i], selected, ChimePickerLayout::hasDivider(ids, i, shown), track,
                services.chime, services.clock, perform, card);
            rows->addWidget(row);
            if (selected)
                startRow_ = row;
        }
        cardLayout->addLayout(rows);
        layout->addWidget(card);
    }
    return list;
}

void ChimePickerPage::scrollToStart()
{
    // Set before the check, so a random choice uses up the one automatic scroll too, and a later
    // rebuild doesn't make the list jump.
    startShown_ = true;
    if (!startRow_ || !scroll_)
        return;
    // Centred once the rows have their places.
    QTimer::singleShot(0, this, [this] {
        // A rebuild may have come in between and left no selected row. With the page as its
        // context, the timer doesn't fire after the page is gone.
        if (!startRow_ || !scroll_)
            return;
        // Delivers the waiting layout requests now; without that, the row could still report an
        // old position.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPoint at = startRow_->mapTo(scroll_->widget(), QPoint());
        // A 40-pixel row at 600 in a 400-pixel viewport gives 600 + 20 - 200 = 420. Near the top
        // the result is negative, and the scroll bar turns it into 0.
        const int middle = at.y() + startRow_->height() / 2 - scroll_->viewport()->height() / 2;
        scroll_->verticalScrollBar()->setValue(middle);
    });
}

} // namespace quillet
