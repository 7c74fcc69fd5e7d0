/*
 * Builds the welcome content once, then keeps its texts, colours, card arrangement and height in
 * step with the app. The constructor creates the widgets from the given sources, refresh() fills
 * in what depends on phase, plan and palette, and setLayoutWidth() picks grid or single column and
 * reports the height through a callback. Later changes come in as events: a new width, a layout
 * request or a palette change leads back to one of these steps. The sources' callbacks may be
 * empty, and the view tests those it calls itself.
 */
#include "intro/welcome_view.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/welcome_layout.h"
#include "intro/welcome_background.h"
#include "intro/welcome_esc_key.h"
#include "intro/welcome_login_card.h"
#include "intro/welcome_notch_picture.h"
#include "intro/welcome_screen_recording_card.h"
#include "intro/welcome_symbol.h"
#include "intro/welcome_tip_card.h"
#include "notch/menu_bar_icon.h"
#include "notch/text_styles.h"

namespace quillet {

namespace {

constexpr int kMainButtonWidth = 420;

QLabel* centredText(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    return label;
}

// The tray's picture as a one-colour template, 20 px tall.
class MenuBarPicture final : public QWidget {
public:
    explicit MenuBarPicture(QWidget* parent) : QWidget(parent) { setFixedSize(20, 20); }
    QColor colour = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The image is made in device pixels and then tagged with the ratio, so it stays sharp: at
        // ratio 2 it is 40 pixels drawn in 20.
        const qreal dpr = devicePixelRatioF();
        QImage image = MenuBarIcon::image(int(20 * dpr), false, colour);
        image.setDevicePixelRatio(dpr);
        QPainter p(this);
        p.drawImage(QRectF(0, 0, 20, 20), image);
    }
};

} // namespace

// The parameters are moved into the members here, so the body has to read sources_ and not
// sources.
WelcomeView::WelcomeView(WelcomeSources sources, std::function<void()> close, std::function<void(double)> resize,
    double width, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), close_(std::move(close)), resize_(std::move(resize)), width_(width)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(36, 44, 36, 28);
    column->setSpacing(0);

    picture_ = new WelcomeNotchPicture(this);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    column->addSpacing(22);
    title_ = centredText(tr("Welcome to Quillet"), TextStyles::font(TextStyles::Style::largeTitle, QFont::Bold), this);
    column->addWidget(title_);
    column->addSpacing(4);
    tagline_ = centredText(tr("Focus timer with gorgeous effects"), TextStyles::font(TextStyles::Style::title3), this);
    column->addWidget(tagline_);
    column->addSpacing(26);

    tipsLayout_ = new QGridLayout;
    tipsLayout_->setHorizontalSpacing(10);
    tipsLayout_->setVerticalSpacing(10);
    auto* pointer = new WelcomeSymbol("cursorarrow.rays", palette().color(QPalette::Highlight), QSize(22, 22));
    tips_.push_back(new WelcomeTipCard(tr("Point at the notch to start, pause or skip."), pointer, this));
    tips_.push_back(
        new WelcomeTipCard(tr("The menu bar icon has every action, and Settings."), new MenuBarPicture(nullptr), this));
    escKey_ = new WelcomeEscKey;
    tips_.push_back(new WelcomeTipCard(
        tr("As a focus ends, a gentle effect plays. It waits while you type. Press Esc to clear it."), escKey_, this));
    // A card exists only when its source does; otherwise the pointer stays null, and the later
    // code tests it.
    if (sources_.loginItem)
        login_ = new WelcomeLoginCard(*sources_.loginItem, sources_.openLoginItems, this);
    if (sources_.screenRecording) {
        recording_ = new WelcomeScreenRecordingCard(*sources_.screenRecording,
            {sources_.perform, sources_.hasPrivacySettings, sources_.openPrivacySettings}, this);
    }
    column->addLayout(tipsLayout_);
    column->addSpacing(14);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    main_ = new QPushButton(this);
    main_->setFont(TextStyles::font(TextStyles::Style::body, QFont::DemiBold));
    main_->setMinimumHeight(36);
    main_->setMaximumWidth(kMainButtonWidth);
    main_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With 100 against 1 and 1 the button takes nearly the whole row until its maximum stops it,
    // and the side stretches share the rest. At a view width of 860 the row is 788 wide: 420 for
    // the button, 184 on either side.
    buttonRow->addWidget(main_, 100);
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);
    connect(main_, &QPushButton::clicked, this, &WelcomeView::pressMain);
    column->addSpacing(10);
    round_ = centredText({}, TextStyles::font(TextStyles::Style::footnote), this);
    column->addWidget(round_);
    column->addStretch(1);

    if (sources_.watch)
        sources_.watch(this, [this] { refresh(); });
    // Has to come before the width is set: it puts the first text into the button and the round
    // line, which count towards the height reported next.
    refresh();
    setLayoutWidth(width);
}

bool WelcomeView::dark() const
{
    // Without a source the window colour decides, dark below the middle of the 0 to 255 lightness
    // scale.
    return sources_.dark ? sources_.dark() : palette().color(QPalette::Window).lightness() < 128;
}

QColor WelcomeView::primary() const { return dark() ? QColor(Qt::white) : QColor(Qt::black); }

bool WelcomeView::isPlain() const { return sources_.displayOptions && sources_.displayOptions().increaseContrast; }

void WelcomeView::refresh()
{
    // A missing source reads as an idle timer, and a missing plan as the standard one.
    const FocusPhase phase = sources_.phase ? sources_.phase() : FocusPhase::idle;
    main_->setText(tr(WelcomeLayout::label(WelcomeLayout::mainButton(phase)).data()));
    const WelcomeLayout::Round round = WelcomeLayout::round(sources_.plan ? sources_.plan() : FocusPlan::standard());
    round_->setText(tr("Each round: %1 min of focus, then a %2 min break.").arg(round.focus).arg(round.rest));

    const QColor ink = primary();
    QColor secondary = ink;
    secondary.setAlphaF(0.6f);
    for (QLabel* label : {title_, tagline_, round_}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, label == title_ ? ink : secondary);
        label->setPalette(p);
    }
    picture_->setPrimary(ink);
    escKey_->setColours(ink, palette().color(QPalette::Window));
    for (WelcomeTipCard* tip : tips_)
        tip->setPrimary(ink);
    if (login_)
        login_->setPrimary(ink);
    if (recording_)
        recording_->setPrimary(ink);
    update();
}

void WelcomeView::setLayoutWidth(double width)
{
    width_ = width;
    const bool grid = WelcomeLayout::usesGrid(width);
    // arranged_ forces the first pass: grid_ starts false, so a narrow first width would look
    // unchanged and leave the cards outside the layout.
    if (grid != grid_ || !arranged_) {
        grid_ = grid;
        arrange();
    }
    // Needed even when the arrangement stays, since the sentences may wrap differently at another
    // width.
    reportHeight();
}

void WelcomeView::arrange()
{
    arranged_ = true;
    QList<QWidget*> cards(tips_.begin(), tips_.end());
    if (login_)
        cards.push_back(login_);
    if (recording_)
        cards.push_back(recording_);
    // Taken out of the layout only; the cards live on as children of the view and are placed anew
    // below.
    for (QWidget* card : cards)
        tipsLayout_->removeWidget(card);
    if (grid_) {
        tipsLayout_->addWidget(tips_[0], 0, 0);
        tipsLayout_->addWidget(tips_[1], 0, 1);
        tipsLayout_->addWidget(tips_[2], 1, 0);
        if (login_)
            tipsLayout_->addWidget(login_, 1, 1);
        if (recording_)
            tipsLayout_->addWidget(recording_, 2, 0, 1, 2);
        tipsLayout_->setColumnStretch(0, 1);
        tipsLayout_->setColumnStretch(1, 1);
    } else {
        for (int row = 0; row < cards.size(); ++row)
            tipsLayout_->addWidget(cards[row], row, 0);
        // Stretches stay with the grid layout when cards leave it, so column 1 is set back to 0 or
        // it would keep its claim to half the width.
        tipsLayout_->setColumnStretch(0, 1);
        tipsLayout_->setColumnStretch(1, 0);
    }
}

void WelcomeView::reportHeight()
{
    QLayout* column = layout();
    column->activate();
    const int w = int(width_);
    const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(w) : column->totalSizeHint().height();
    // An unchanged height is not reported again, so a report that resizes the window does not set
    // off another. The start value of -1 lets the first height through.
    if (height == reportedHeight_)
        return;
    reportedHeight_ = height;
    if (resize_)
        resize_(height);
}

QSize WelcomeView::sizeHint() const
{
    const int w = int(width_);
    QLayout* column = layout();
    return {w, column->hasHeightForWidth() ? column->totalHeightForWidth(w) : column->totalSizeHint().height()};
}

void WelcomeView::pressMain()
{
    // Read again at the click, so the action follows the phase of that moment. Only an offer to
    // start focusing sends a command; either way close_ follows.
    const FocusPhase phase = sources_.phase ? sources_.phase() : FocusPhase::idle;
    if (WelcomeLayout::mainButton(phase) == WelcomeLayout::MainButton::startFocusing && sources_.perform)
        sources_.perform(AppCommand::plain(AppCommand::Kind::start));
    if (close_)
        close_();
}

bool WelcomeView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A card that grew or shrank changes the whole height.
    if (event->type() == QEvent::LayoutRequest)
        reportHeight();
    // The colour scheme changed: the glow and the texts follow.
    if (event->type() == QEvent::PaletteChange)
        refresh();
    return handled;
}

void WelcomeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    WelcomeBackground::paint(p, QRectF(rect()), palette().color(QPalette::Window), dark(), isPlain());
}

void WelcomeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new height alone, such as the one resize_ leads to, needs no new layout pass.
    if (width() != int(width_))
        setLayoutWidth(width());
}

void WelcomeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes the same way as a mouse click, through pressMain().
        main_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quillet
