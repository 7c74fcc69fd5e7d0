/*
 * Records a key combination through an event filter on the whole application, which sees keys
 * before the widgets do. A key press is mapped to a key code, then keyDown handles Tab, Delete and
 * Escape and passes the rest to tryShortcut, which stores the combination or keeps the reason for
 * refusing it. The button and the message are computed from recording_, held_, refusal_ and the
 * stored shortcut, so a change to one of these must be followed by refresh. startRecording and
 * stopRecording must stay paired, as they switch the filter and the global shortcut together.
 */
#include "settings/shortcut_recorder_row.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <array>
#include <utility>

#include "preferences/preferences.h"
#include "platform/key_layout.h"
#include "platform/system_shortcuts.h"
#include "signals/play_effect_shortcut.h"

namespace quillet {

namespace {

using Modifiers = EffectShortcut::Modifiers;

QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

// Key codes in the numbering of kQtKeys and EffectShortcut, not Qt's key values.
constexpr std::uint16_t kTab = 48;
constexpr std::uint16_t kDelete = 51; // Backspace on a PC keyboard
constexpr std::uint16_t kForwardDelete = 117;
constexpr std::uint16_t kEscape = 53;
constexpr int kButtonMinimumWidth = 112;
constexpr int kSpacing = 6;

// The record button's value, which Qt's push buttons do not carry.
class RecordButtonAccessible final : public QAccessibleWidget {
public:
    explicit RecordButtonAccessible(QWidget* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        // refresh() puts the value into this property before it announces a change, so a reader
        // asking on the event gets the new text.
        if (t == QAccessible::Value)
            return widget()->property("quilletAccessibleValue").toString();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // The cast holds because accessibleFactory makes this interface for RecordButton alone.
        if (action == pressAction())
            static_cast<QPushButton*>(widget())->click();
    }
};

class RecordButton final : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("quillet::RecordButton") && object && object->isWidgetType())
        return new RecordButtonAccessible(static_cast<QWidget*>(object));
    // Null lets Qt go on to its other factories, so other widgets keep their usual interfaces.
    return nullptr;
}

// Control and Shift together set two bits. Other Qt flags, such as the keypad one, are dropped, so
// they cannot make two equal combinations differ.
Modifiers modifiersOf(Qt::KeyboardModifiers qt)
{
    Modifiers m;
    if (qt & Qt::ControlModifier)
        m.rawValue |= Modifiers::control;
    if (qt & Qt::AltModifier)
        m.rawValue |= Modifiers::option;
    if (qt & Qt::ShiftModifier)
        m.rawValue |= Modifiers::shift;
    // Super: Qt calls it Meta on X11.
    if (qt & Qt::MetaModifier)
        m.rawValue |= Modifiers::command;
    return m;
}

// The member a modifier key stands for; 0 for other keys.
std::uint8_t modifierOfKey(int key)
{
    // The result doubles as the test for a modifier key: eventFilter takes non-zero as "not a key
    // to record".
    switch (key) {
    case Qt::Key_Control: return Modifiers::control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return Modifiers::option;
    case Qt::Key_Shift: return Modifiers::shift;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return Modifiers::command;
    default: return 0;
    }
}

// Lock keys have no modifier bit, so eventFilter asks for them separately; otherwise Caps Lock
// would be tried as a shortcut.
bool isLockKey(int key) { return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock; }

// Backtab is what Qt reports for Shift+Tab, so it shares code 48 with Tab. Return and the keypad's
// Enter stay apart, as 36 and 76. The array size is written out and must grow with the entries.
constexpr std::array<std::pair<int, std::uint16_t>, 35> kQtKeys {{
    {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48}, {Qt::Key_Backspace, 51}, {Qt::Key_Delete, 117},
    {Qt::Key_Escape, 53}, {Qt::Key_Return, 36}, {Qt::Key_Enter, 76}, {Qt::Key_Space, 49},
    {Qt::Key_Left, 123}, {Qt::Key_Right, 124}, {Qt::Key_Up, 126}, {Qt::Key_Down, 125},
    {Qt::Key_Home, 115}, {Qt::Key_End, 119}, {Qt::Key_PageUp, 116}, {Qt::Key_PageDown, 121},
    {Qt::Key_F1, 122}, {Qt::Key_F2, 120}, {Qt::Key_F3, 99}, {Qt::Key_F4, 118}, {Qt::Key_F5, 96},
    {Qt::Key_F6, 97}, {Qt::Key_F7, 98}, {Qt::Key_F8, 100}, {Qt::Key_F9, 101}, {Qt::Key_F10, 109},
    {Qt::Key_F11, 103}, {Qt::Key_F12, 111}, {Qt::Key_F13, 105}, {Qt::Key_F14, 107}, {Qt::Key_F15, 113},
    {Qt::Key_F16, 106}, {Qt::Key_F17, 64}, {Qt::Key_F18, 79}, {Qt::Key_F19, 80},
}};

// What a shifted key of the US layout types, against what it types alone.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";
// Paired with kShifted by position, so both must keep the same length and order: "?" is at index
// 19 there, and index 19 here is "/".
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";

// The key of a Qt key as it sits on a US keyboard: for events that carry no
// native key (other platforms, synthesised events).
std::optional<std::uint16_t> keyCodeOfQtKey(int key)
{
    for (const auto& [qt, code] : kQtKeys)
        if (qt == key)
            return code;
    if (key == Qt::Key_F20)
        return std::uint16_t(90);
    // What passes is printable ASCII without the space, where Qt's key values equal the character
    // codes, so the cast to char loses nothing.
    if (key <= 0x20 || key >= 0x7F)
        return std::nullopt;
    char c = char(key);
    // Qt reports letters as capitals whether or not Shift is held, while the search below uses
    // small ones.
    if (c >= 'A' && c <= 'Z')
        c = char(c - 'A' + 'a');
    if (const auto at = kShifted.find(c); at != std::string_view::npos)
        c = kUnshifted[at];
    // Searches the US layout backwards, from character to code; the lowest matching code wins.
    for (std::uint16_t code = 0; code < 128; ++code)
        if (EffectShortcut::usLayoutCharacter(code) == std::string_view(&c, 1))
            return code;
    return std::nullopt;
}

// A circle with a cross cut out of it, in the secondary text colour.
QIcon removeIcon(const QColor& color)
{
    QIcon icon;
    // Two sizes, so that a high-density screen has a sharp one. All measures are fractions of the
    // size: at 16 the circle is 14.08 across.
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        QPainterPath circle;
        circle.addEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        p.fillPath(circle, color);
        // Clear erases whatever the pen covers to transparent, so the black of the pen never shows
        // and the background is seen through the cross.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        QPen pen(Qt::black, s * 0.11, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
        p.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
        // The painter must let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

ShortcutRecorderRow::ShortcutRecorderRow(Preferences& preferences, PlayEffectShortcut& shortcut, KeyLayout* layout,
    SystemShortcuts* systemShortcuts, QWidget* parent)
    : QWidget(parent)
    , preferences_(preferences)
    , shortcut_(shortcut)
    , layout_(layout)
    , systemShortcuts_(systemShortcuts)
{
    // A static, so the factory is installed once however many rows are made, and before the first
    // record button exists.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)factoryInstalled;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    auto* label = new QVBoxLayout;
    label->setSpacing(2);
    title_ = new QLabel(localized("Play effect"), this);
    message_ = new QLabel(this);
    QPalette red = message_->palette();
    red.setColor(QPalette::WindowText, QColor(0xD7, 0x26, 0x1E));
    message_->setPalette(red);
    QFont small = message_->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    message_->setFont(small);
    label->addWidget(title_);
    label->addWidget(message_);
    row->addLayout(label);
    row->addStretch(1);

    auto* content = new QHBoxLayout;
    content->setSpacing(kSpacing);
    record_ = new RecordButton(this);
    record_->setMinimumWidth(kButtonMinimumWidth);
    record_->setAccessibleName(localized("Play effect shortcut"));
    record_->setAccessibleDescription(localized("Records a new shortcut. Escape keeps the old one, Delete removes it."));
    remove_ = new QToolButton(this);
    remove_->setAutoRaise(true);
    remove_->setIcon(removeIcon(palette().color(QPalette::PlaceholderText)));
    remove_->setIconSize(QSize(16, 16));
    remove_->setAccessibleName(localized("Remove Shortcut"));
    remove_->setToolTip(localized("Remove Shortcut"));
    content->addWidget(record_, 0, Qt::AlignVCenter);
    content->addWidget(remove_, 0, Qt::AlignVCenter);
    row->addLayout(content);

    connect(record_, &QPushButton::clicked, this, &ShortcutRecorderRow::startRecording);
    connect(remove_, &QToolButton::clicked, this, &ShortcutRecorderRow::removeShortcut);
    // Also catches changes made elsewhere, so the row follows the stored shortcut without asking.
    connect(&preferences_, &Preferences::settingChanged, this, [this](Setting setting) {
        if (setting == Setting::playEffectShortcut)
            refresh();
    });
    // The message depends on isRefused(), which can change while the setting stays the same.
    connect(&shortcut_, &PlayEffectShortcut::changed, this, &ShortcutRecorderRow::refresh);
    // Another window taking the keyboard, or the program losing it, ends a recording.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { stopRecording(); });
    // Gives the button its first title and hides the message line if there is nothing to say.
    refresh();
}

// Without this, a row destroyed while recording would leave the shortcut in its recording state.
// The child widgets still exist here, so the refresh inside is valid.
ShortcutRecorderRow::~ShortcutRecorderRow() { stopRecording(); }

// The untranslated name, which the refusal rules get; keyName translates it for display.
std::string ShortcutRecorderRow::coreKeyName(std::uint16_t keyCode) const
{
    const std::string typed = layout_ ? layout_->typedText(keyCode)
                                      : std::string(EffectShortcut::usLayoutCharacter(keyCode));
    return EffectShortcut::keyName(keyCode, typed);
}

QString ShortcutRecorderRow::keyName(std::uint16_t keyCode) const
{
    const std::string name = coreKeyName(keyCode);
    // The one named key with a word for a name.
    if (name == "Space")
        return localized("Space");
    return QString::fromStdString(name);
}

void ShortcutRecorderRow::startRecording()
{
    // A second call must not clear the held modifiers or the refusal of a recording under way.
    if (recording_)
        return;
    recording_ = true;
    held_ = {};
    refusal_.reset();
    shortcut_.setRecording(true);
    qApp->installEventFilter(this);
    refresh();
}

void ShortcutRecorderRow::stopRecording()
{
    if (!recording_)
        return;
    // Does nothing when not recording, so every path may call it. It leaves refusal_ alone:
    // callers that want the message gone reset it first, because the refresh below shows what is
    // left.
    qApp->removeEventFilter(this);
    recording_ = false;
    shortcut_.setRecording(false);
    refresh();
}

void ShortcutRecorderRow::removeShortcut()
{
    refusal_.reset();
    preferences_.setPlayEffectShortcut(std::nullopt);
    // Called directly, because the cleared refusal must leave the screen even when no shortcut was
    // stored.
    refresh();
}

void ShortcutRecorderRow::hideEvent(QHideEvent* event)
{
    // A hidden row must not go on swallowing the keys of the whole program.
    stopRecording();
    QWidget::hideEvent(event);
}

std::optional<std::uint16_t> ShortcutRecorderRow::keyCodeOf(const QKeyEvent* event) const
{
    // The scan code names the physical key whatever character it types, so it goes first. A scan
    // code of 0, or one the layout does not know, falls back to the Qt key read as on a US
    // keyboard.
    if (layout_ && event->nativeScanCode() != 0) {
        if (const auto code = layout_->keyCodeOfNative(event->nativeScanCode()))
            return code;
    }
    return keyCodeOfQtKey(event->key());
}

bool ShortcutRecorderRow::eventFilter(QObject* watched, QEvent* event)
{
    if (!recording_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key is ours while recording: no menu or button shortcut acts.
        event->accept();
        // Once this event is accepted, Qt delivers the key as an ordinary KeyPress, which is
        // handled below.
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const std::uint8_t bit = modifierOfKey(key->key()); bit != 0 || isLockKey(key->key())) {
            // The modifiers as they are once this key went down or up.
            Modifiers now = modifiersOf(key->modifiers());
            // The event's flags may not count the key itself yet, so its bit is forced. With
            // Control held, pressing Shift gives both; releasing Control then leaves Shift. A lock
            // key has bit 0 and changes nothing. The filter can see one event twice, at the window
            // and at the widget, and gets the same result each time.
            if (event->type() == QEvent::KeyPress)
                now.rawValue |= bit;
            else
                now.rawValue &= std::uint8_t(~bit);
            held_ = now;
            refresh();
            return false;
        }
        // Only a press makes a shortcut; releases go on to the widgets.
        if (event->type() == QEvent::KeyRelease)
            return false;
        // Presses are kept from the widgets unless keyDown says otherwise, which it does for Tab
        // so that the focus moves on.
        bool swallow = true;
        keyDown(key, swallow);
        return swallow;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The click goes on: on the record button it starts a new recording.
        refusal_.reset();
        // Ended on the press, so the click that follows on release finds no recording and can
        // start one.
        stopRecording();
        return false;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ShortcutRecorderRow::keyDown(QKeyEvent* event, bool& swallow)
{
    const Modifiers modifiers = modifiersOf(event->modifiers());
    const auto keyCode = keyCodeOf(event);
    if (!keyCode) {
        // A key with no place of ours (media keys and the like) can be no shortcut.
        return;
    }
    const std::uint8_t mods = modifiers.rawValue;
    // Only plain Tab and Shift+Tab leave; with Control, Tab goes on to tryShortcut. Delete and
    // Escape below likewise have their special meaning only without modifiers.
    if (*keyCode == kTab && (mods == 0 || mods == Modifiers::shift)) {
        refusal_.reset();
        stopRecording();
        swallow = false;
        return;
    }
    if ((*keyCode == kDelete || *keyCode == kForwardDelete) && mods == 0) {
        refusal_.reset();
        // Stored before the recording ends, so the setting is already up to date when
        // setRecording(false) runs. tryShortcut keeps the same order.
        preferences_.setPlayEffectShortcut(std::nullopt);
        stopRecording();
        return;
    }
    if (*keyCode == kEscape && mods == 0) {
        refusal_.reset();
        stopRecording();
        return;
    }
    tryShortcut(*keyCode, modifiers);
}

void ShortcutRecorderRow::tryShortcut(std::uint16_t keyCode, Modifiers modifiers)
{
    const EffectShortcut candidate {keyCode, modifiers};
    // Asked anew on each try, so a change to the desktop's shortcuts during a recording counts.
    const std::vector<EffectShortcut> taken = systemShortcuts_ ? systemShortcuts_->enabled()
                                                               : std::vector<EffectShortcut> {};
    // Overwrites the last result, so an accepted combination also clears an earlier refusal. After
    // a refusal the recording stays on, and the next press is tried in turn.
    refusal_ = EffectShortcut::refusal(coreKeyName(keyCode), taken, candidate);
    if (!refusal_) {
        preferences_.setPlayEffectShortcut(candidate);
        stopRecording();
        return;
    }
    refresh();
}

QString ShortcutRecorderRow::message() const
{
    using R = EffectShortcut::Refusal;
    // The refusal of the latest try comes before any trouble with the stored shortcut, since it
    // answers what the user just did.
    if (refusal_) {
        switch (*refusal_) {
        case R::needsCommandOrControl: return localized("Add Ctrl or Super");
        case R::usedByQuillet: return localized("Quillet uses this shortcut");
        case R::usedByMacOS: return localized("The system uses this shortcut");
        }
    }
    if (shortcut_.isRefused()) {
        // A damaged store can hold a bare key, which is never grabbed.
        const auto stored = preferences_.playEffectShortcut();
        if (stored && !stored->holdsCommandOrControl())
            return localized("Add Ctrl or Super");
        return localized("Another app may be using this shortcut");
    }
    return {};
}

QString ShortcutRecorderRow::buttonTitle() const
{
    if (recording_) {
        // Shows the modifiers while they are down, joined by "+", and the prompt again once all
        // are released.
        if (held_.isEmpty())
            return localized("Type Shortcut");
        QStringList names;
        for (const auto& name : held_.keyCapNames())
            names << QString::fromStdString(name);
        return names.join(QLatin1Char('+'));
    }
    // The key is named through the current layout at each call, so the title can change while the
    // stored code stays the same.
    if (const auto stored = preferences_.playEffectShortcut())
        return QString::fromStdString(stored->keyCapText(keyName(stored->keyCode).toStdString()));
    return localized("Record Shortcut");
}

QString ShortcutRecorderRow::accessibleValue() const
{
    // Held modifiers are left out here, so the spoken value stays the same during a recording,
    // unlike the title.
    if (recording_)
        return localized("Type Shortcut");
    if (const auto stored = preferences_.playEffectShortcut())
        return QString::fromStdString(stored->keyCapSpokenText(keyName(stored->keyCode).toStdString()));
    return localized("None");
}

void ShortcutRecorderRow::refresh()
{
    record_->setText(buttonTitle());
    // Must come before the event below, because the accessible interface answers from this
    // property.
    record_->setProperty("quilletAccessibleValue", accessibleValue());
    // The event is built only while an assistive tool is listening.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(record_, accessibleValue());
        QAccessible::updateAccessibility(&change);
    }
    // Keeps the button looking pressed for as long as the recording lasts.
    record_->setDown(recording_);
    remove_->setVisible(preferences_.playEffectShortcut().has_value() && !recording_);
    const QString text = message();
    message_->setText(text);
    // Hidden rather than left blank, so an empty message takes no height in the row.
    message_->setVisible(!text.isEmpty());
}

} // namespace quillet

#include "shortcut_recorder_row.moc"
