/*
 * Shows the window that explains the Screen Recording permission and offers the next step for the
 * current status. rebuild() replaces the contents according to the status, the effect in question
 * and whether opening the settings failed; after construction each rebuild is followed by fit(),
 * which sets the window's frame and size. Buttons act on the access object or through the actions
 * given by the owner, and a changed status comes back as a signal that rebuilds the window. The
 * window itself passes closing, keys and activation on to the prompt.
 */
#include "effects/screen_recording_prompt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

#include "platform/log.h"

namespace quillet {

namespace {

using S = ScreenRecordingStatus;

// The English text is itself the key, so translate() returns it unchanged where no translation is
// loaded.
QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

// "**bold** rest" as rich text, everything else escaped.
QString richText(const QString& markdown)
{
    QString out;
    bool bold = false;
    const QStringList parts = markdown.split(QStringLiteral("**"));
    // Each boundary between parts is one marker and toggles bold. "**Only a picture.** No video"
    // splits into an empty part, "Only a picture." and " No video", so bold opens before the
    // second part and closes before the third.
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += bold ? QStringLiteral("</b>") : QStringLiteral("<b>");
            bold = !bold;
        }
        // Escaped after the split, part by part, so the text's own angle brackets stay text while
        // the tags added here work.
        out += parts[i].toHtmlEscaped();
    }
    // An unpaired marker leaves bold open; it is closed at the end of the text.
    if (bold)
        out += QStringLiteral("</b>");
    return out;
}

// Our drawings of the three symbols the window shows, in the tint colour.
enum class Symbol { checkCircle, recordScreen, checkFilled };

QPixmap symbolPixmap(Symbol symbol, int size, const QColor& tint, qreal ratio)
{
    // The pixmap holds device pixels while the painter works in logical units: size 34 at ratio 2
    // makes 68 by 68 pixels, drawn with coordinates from 0 to 34.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    auto tick = [&](const QColor& color, qreal width) {
        QPainterPath path;
        path.moveTo(s * 0.30, s * 0.52);
        path.lineTo(s * 0.44, s * 0.66);
        path.lineTo(s * 0.70, s * 0.36);
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Without this, the brush set for the filled disc would also fill the area between the
        // arms of the tick.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    switch (symbol) {
    case Symbol::checkCircle:
        p.setPen(QPen(tint, s * 0.07));
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        tick(tint, s * 0.08);
        break;
    case Symbol::checkFilled:
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
        // Drawn after the disc, which would otherwise cover it.
        tick(Qt::white, s * 0.11);
        break;
    case Symbol::recordScreen: {
        QPen dashed(tint, s * 0.06, Qt::DashLine, Qt::RoundCap);
        // Dash lengths count in pen widths. Round caps add half a width at each end, so a gap of
        // 1.6 looks like 0.6.
        dashed.setDashPattern({1.6, 1.6});
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(s * 0.06, s * 0.18, s * 0.76, s * 0.56), s * 0.08, s * 0.08);
        p.setPen(QPen(Qt::white, s * 0.05));
        p.setBrush(tint);
        p.drawEllipse(QRectF(s * 0.56, s * 0.52, s * 0.38, s * 0.38));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(s * 0.68, s * 0.64, s * 0.14, s * 0.14));
        break;
    }
    }
    // The painter has to let go of the pixmap before it is handed out.
    p.end();
    return pixmap;
}

// A box of content on a faint rounded ground.
class PromptBox final : public QWidget {
public:
    explicit PromptBox(QWidget* parent) : QWidget(parent)
    {
        content = new QVBoxLayout(this);
        content->setContentsMargins(20, 20, 20, 20);
        content->setSpacing(8);
    }
    // Owned by the widget as its layout; callers only add to it.
    QVBoxLayout* content;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The text colour at 6 % opacity gives a faint contrast on light and dark themes alike.
        QColor ground = palette().color(QPalette::WindowText);
        ground.setAlphaF(0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

QFont headingFont(const QFont& base)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * 1.25);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont calloutFont(const QFont& base)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * 0.95);
    return f;
}

} // namespace

// Hands the window's events to the prompt that owns it. The reference stays valid because the
// prompt holds the window in a unique_ptr and so outlives it.
class ScreenRecordingPrompt::Window final : public QWidget {
public:
    explicit Window(ScreenRecordingPrompt& prompt) : prompt_(prompt) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the event keeps the window open for as long as the system hasn't been asked.
        if (prompt_.mayClose())
            event->accept();
        else
            event->ignore();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            if (prompt_.mayClose())
                hide();
            // Accepted even when the window must stay, so that Escape goes no further.
            event->accept();
            return;
        }
        // Return answers the first button wherever the focus is; a focused
        // default button has taken it already.
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // The Enter key of the keypad carries the keypad modifier, which `plain` masks out; with
        // Shift, Ctrl or Alt held the key is passed on.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
            for (QPushButton* button : prompt_.buttons()) {
                if (button->isDefault() && button->isEnabled()) {
                    event->accept();
                    button->click();
                    // Leaves at once, because the click may have rebuilt the window and replaced
                    // the buttons being looped over.
                    return;
                }
            }
        }
        QWidget::keyPressEvent(event);
    }
    bool event(QEvent* event) override
    {
        // Coming back from the desktop's settings shows what changed there.
        if (event->type() == QEvent::WindowActivate)
            prompt_.access_.refresh();
        return QWidget::event(event);
    }

private:
    ScreenRecordingPrompt& prompt_;
};

ScreenRecordingPrompt::ScreenRecordingPrompt(ScreenRecordingAccess& access, Actions actions, QObject* parent)
    : QObject(parent)
    , access_(access)
    , actions_(std::move(actions))
    , window_(std::make_unique<Window>(*this))
{
    window_->setWindowTitle(localized("Screen Recording"));
    window_->setObjectName(QStringLiteral("screenRecordingPrompt"));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // fit() alone decides the size; the layout must not put its own minimum on the window.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // The signal can arrive in the middle of a button's click, through request() or
    // openSettings(), which is why rebuild() may not delete the old widgets directly.
    connect(&access_, &ScreenRecordingAccess::statusChanged, this, [this] {
        rebuild();
        fit();
    });
    // Built now so that title(), texts() and buttons() have something to report before the first
    // show().
    rebuild();
}

ScreenRecordingPrompt::~ScreenRecordingPrompt()
{
    // The note is a child of the window. Deleting it here takes it off the parent's list, so the
    // window doesn't delete it a second time.
    if (simplerNote_)
        delete simplerNote_;
}

QWidget* ScreenRecordingPrompt::window() const { return window_.get(); }

bool ScreenRecordingPrompt::isVisible() const { return window_->isVisible(); }

// Governs the close event, Escape and the close button in fit() alike. The window holds the user
// only while the status is notAsked.
bool ScreenRecordingPrompt::mayClose() const { return access_.status() != S::notAsked; }

// True only for the three effects that work on a picture of the screen, when the user came from
// trying one out and the permission is denied or waits for a restart. Cloudy fog tried while
// denied gets the extra button; the same effect while notAsked doesn't, as the system has yet to
// be asked.
bool ScreenRecordingPrompt::offersSimpler() const
{
    const bool photoEffect = subject_
        && (*subject_ == ScreenEffect::realRipple || *subject_ == ScreenEffect::rainOnGlass
            || *subject_ == ScreenEffect::cloudyFog);
    const S status = access_.status();
    return fromTryIt_ && photoEffect && (status == S::denied || status == S::needsRestart);
}

void ScreenRecordingPrompt::show(std::optional<ScreenEffect> effect, bool fromTryIt, bool activate)
{
    // Set before refresh(), which may signal a change and rebuild the window from these fields
    // straight away.
    subject_ = effect;
    fromTryIt_ = fromTryIt;
    // The note that there are no settings to open goes with each showing.
    noSettings_ = false;
    access_.refresh();
    // refresh() signals only a changed status, so a new effect under the same status needs this
    // rebuild of its own.
    rebuild();
    fit();
    // Centred only when it comes up from hidden, so a window already on screen stays where the
    // user moved it. This follows fit() because it needs the final size.
    if (!window_->isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            window_->move(area.center() - QPoint(window_->width() / 2, window_->height() / 2));
        }
    }
    window_->show();
    window_->raise();
    if (activate)
        window_->activateWindow();
    qCInfo(Log::effects()).noquote() << QStringLiteral("Screen Recording explainer shown (%1)")
                                            .arg(Log::qstr(toString(access_.status())));
}

void ScreenRecordingPrompt::fit()
{
    // No close button until the system has been asked.
    const Qt::WindowFlags flags = mayClose()
        ? Qt::WindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
        : Qt::WindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // setWindowFlags() hides a visible window, so it is called only for a real change, and the
    // position and visibility are put back afterwards.
    if (window_->windowFlags() != flags) {
        const bool visible = window_->isVisible();
        const QPoint at = window_->pos();
        window_->setWindowFlags(flags);
        if (visible) {
            window_->move(at);
            window_->show();
        }
    }
    QLayout* layout = window_->layout();
    // Makes the layout take in the widgets that rebuild() has just added before it is measured.
    layout->activate();
    // The texts wrap, so their height depends on the width; the plain size hint would not be
    // measured at kWidth.
    int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(kWidth) : layout->totalSizeHint().height();
    height = std::min(height, 2000);
    const QSize size(kWidth, height);
    if (window_->size() != size) {
        window_->setFixedSize(size);
        window_->update();
    }
}

void ScreenRecordingPrompt::rebuild()
{
    auto* layout = static_cast<QVBoxLayout*>(window_->layout());
    // Later: the button being clicked may be among them.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // The old widgets remain children of the window until the event loop deletes them, so
            // they are hidden now to keep them from showing along with the new ones.
            old->hide();
            old->deleteLater();
        }
        // takeAt() hands the item to the caller. Deleting it frees the layout's entry and not the
        // widget, which deleteLater() sees to.
        delete item;
    }
    const S status = access_.status();
    const QFont base = window_->font();

    const char* titleKey = status == S::allowed ? "Screen Recording is on"
        : status == S::needsRestart             ? "Restart to finish"
                                                : "Allow Screen Recording";
    auto* title = new QLabel(localized(titleKey), window_.get());
    title_ = title;
    QFont headline = base;
    headline.setBold(true);
    title->setFont(headline);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(std::max(window_->style()->pixelMetric(QStyle::PM_TitleBarHeight), 28));
    title->setAccessibleName(title->text());
    layout->addWidget(title);
    auto* divider = new QFrame(window_.get());
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    // A fresh body for each rebuild keeps texts() and buttons() to the new contents, even while
    // the old body still waits for its deletion.
    body_ = new QWidget(window_.get());
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(24, 20, 24, 24);
    body->setSpacing(12);
    layout->addWidget(body_);

    const QColor tint = window_->palette().color(QPalette::Highlight);
    const qreal ratio = window_->devicePixelRatioF();
    auto text = [&](const QString& key, QWidget* parent, bool rich = false) {
        auto* label = new QLabel(parent);
        label->setWordWrap(true);
        // Keeps the text as given, with its bold markers, for texts() to return; labels without
        // the property, such as icons, are skipped there.
        label->setProperty("quilletText", key);
        if (rich) {
            label->setTextFormat(Qt::RichText);
            label->setText(richText(key));
        } else {
            label->setTextFormat(Qt::PlainText);
            label->setText(key);
        }
        return label;
    };
    auto callout = [&](const QString& key) {
        QLabel* label = text(key, body_);
        label->setFont(calloutFont(base));
        QPalette secondary = label->palette();
        secondary.setColor(QPalette::WindowText, window_->palette().color(QPalette::PlaceholderText));
        label->setPalette(secondary);
        body->addWidget(label);
    };
    auto symbolBox = [&](Symbol symbol, const QStringList& keys) {
        auto* box = new PromptBox(body_);
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        auto* icon = new QLabel(box);
        icon->setPixmap(symbolPixmap(symbol, 34, tint, ratio));
        icon->setAccessibleName(QString());
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout;
        column->setSpacing(8);
        for (const QString& key : keys)
            column->addWidget(text(key, box));
        row->addLayout(column, 1);
        box->content->addLayout(row);
        body->addWidget(box);
    };
    auto heading = [&](const QString& key, QWidget* parent) {
        QLabel* label = text(key, parent);
        label->setFont(headingFont(base));
        label->setAccessibleDescription(QStringLiteral("heading"));
        return label;
    };

    switch (status) {
    case S::allowed:
        symbolBox(Symbol::checkCircle,
            {localized("Real ripple, Rain on glass and Cloudy fog now play at their highest quality.")});
        break;
    case S::notAsked:
    case S::denied: {
        symbolBox(Symbol::recordScreen,
            {localized("Allow Screen Recording in the system's permissions to enable the best quality effects.")});
        auto* why = new PromptBox(body_);
        why->content->addWidget(heading(localized("Why"), why));
        // With an effect given, its translated title starts the sentence, hence the leading space
        // of the second piece; without one, the text names all three effects. The temporary string
        // lives to the end of the whole expression, long enough for the translation.
        const QString reason = subject_
            ? localized(std::string(quillet::title(*subject_)).c_str())
                + localized(" looks like it is happening on your real screen. To do that, Quillet takes one "
                            "picture of your screen when the effect starts.")
            : localized("Rain on glass, Cloudy fog and Real ripple look like they are happening on your real "
                        "screen. To do that, Quillet takes one picture of your screen when an effect starts.");
        why->content->addWidget(text(reason, why));
        body->addWidget(why);

        auto* privacy = new PromptBox(body_);
        privacy->content->addWidget(heading(localized("Privacy and security"), privacy));
        privacy->content->addWidget(text(localized("It's completely safe to allow."), privacy));
        privacy->content->addSpacing(6);
        auto* promises = new QVBoxLayout;
        promises->setSpacing(10);
        for (const char* promise : {"**Only a picture.** No video, no sound.",
                 "**Stays on your computer.** Nothing is saved, shared or sent.",
                 "**Never collected.** We don't gather or look through any of it."}) {
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            auto* check = new QLabel(privacy);
            check->setPixmap(symbolPixmap(Symbol::checkFilled, 16, tint, ratio));
            row->addWidget(check, 0, Qt::AlignTop);
            // The last argument turns the bold markers into rich text; the other texts are shown
            // as plain text.
            row->addWidget(text(localized(promise), privacy, true), 1);
            promises->addLayout(row);
        }
        privacy->content->addLayout(promises);
        body->addWidget(privacy);

        callout(localized("You can turn it off anytime in the system's settings. Quillet keeps working, with simpler "
                          "effects."));
        // This text and the button further down are what tell notAsked and denied apart;
        // everything above is shared.
        body->addWidget(text(status == S::notAsked
                ? localized("The system will ask you next.")
                : localized("Turn on Quillet in the system's privacy settings, then restart Quillet. Until then, a "
                            "simpler version plays."),
            body_));
        break;
    }
    case S::needsRestart:
        symbolBox(Symbol::recordScreen,
            {localized("Once Quillet is turned on in the system's privacy settings, restart it to finish."),
                localized("Your timer keeps going through the restart.")});
        callout(localized("Until then, a simpler version plays instead."));
        break;
    }
    if (noSettings_)
        callout(localized("This desktop has no Screen Recording setting to open."));

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    auto addButton = [&](const char* key, auto action) {
        auto* button = new QPushButton(localized(key), body_);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(32);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
        return button;
    };
    // Each status has to set this in the switch below, since it is used without a check right
    // after.
    QPushButton* first = nullptr;
    switch (status) {
    case S::allowed: first = addButton("Done", [this] { window_->hide(); }); break;
    // In a run that started without permission this leads to needsRestart whatever the system
    // answers, because request() marks the user as sent before it refreshes. The signal then
    // rebuilds the window with the restart button, and fit() adds the close button.
    case S::notAsked: first = addButton("Continue", [this] { access_.request(); }); break;
    case S::denied: first = addButton("Open the system's settings", [this] { openSettings(); }); break;
    case S::needsRestart:
        first = addButton("Restart Quillet", [this] {
            if (actions_.perform)
                actions_.perform(AppCommand::plain(AppCommand::Kind::relaunch));
        });
        addButton("Open the system's settings", [this] { openSettings(); });
        break;
    }
    // The window's key handler looks for the default button, so this is the one Return presses
    // from any focus.
    first->setDefault(true);
    first->setAutoDefault(true);
    if (offersSimpler())
        addButton("Try without permission", [this] { trySimpler(); });
    body->addSpacing(8);
    body->addLayout(buttons);
    // Children added to a window on screen would only show later, after fit().
    title->show();
    divider->show();
    body_->show();
}

void ScreenRecordingPrompt::openSettings()
{
    // Marked before the refresh() at the end, which turns denied into needsRestart while the
    // permission is still off.
    access_.setSentToAllowThisRun();
    const bool opened = actions_.openPrivacySettings && actions_.openPrivacySettings();
    // A missing action counts as not opened. The note is added once; further failures find it
    // there and skip the rebuild.
    if (!opened && !noSettings_) {
        noSettings_ = true;
        rebuild();
        fit();
    }
    access_.refresh();
}

void ScreenRecordingPrompt::trySimpler()
{
    // One note at a time: a second click while it is open does nothing.
    if (simplerNote_)
        return;
    auto* note = new QMessageBox(window_.get());
    note->setText(localized("This is a simpler version, not the real effect."));
    note->setStandardButtons(QMessageBox::NoButton);
    note->addButton(localized("OK"), QMessageBox::AcceptRole);
    note->setAttribute(Qt::WA_DeleteOnClose);
    simplerNote_ = note;
    // Copied, because show() may set another effect before the note is answered.
    const auto effect = subject_;
    // Runs however the note is dismissed, by its button or by Escape: the explainer is hidden
    // first, then the simpler effect is asked for. Without an effect or an action only the hiding
    // happens.
    connect(note, &QMessageBox::finished, this, [this, effect] {
        window_->hide();
        if (effect && actions_.perform)
            actions_.perform(AppCommand::previewSimplerScreenEffect(*effect));
    });
    // Returns at once without waiting for an answer; the rest happens in the handler above.
    note->open();
}

QString ScreenRecordingPrompt::title() const
{
    return title_ ? title_->text() : QString();
}

QStringList ScreenRecordingPrompt::texts() const
{
    QStringList out;
    if (!body_)
        return out;
    // The search goes through all levels, so texts inside the boxes are found as well as those
    // directly in the body.
    for (QLabel* label : body_->findChildren<QLabel*>()) {
        const QVariant key = label->property("quilletText");
        if (key.isValid())
            out << key.toString();
    }
    return out;
}

QList<QPushButton*> ScreenRecordingPrompt::buttons() const
{
    return body_ ? body_->findChildren<QPushButton*>() : QList<QPushButton*>();
}

// Compares the whole label as shown, that is, the translated text, and returns null when no button
// has it.
QPushButton* ScreenRecordingPrompt::button(const QString& label) const
{
    for (QPushButton* b : buttons())
        if (b->text() == label)
            return b;
    return nullptr;
}

} // namespace quillet
