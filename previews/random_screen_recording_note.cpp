/*
 * Shows one sentence and a button that asks for Screen Recording without naming an effect. The
 * sentence depends on the Reduce Motion flag alone, and refresh writes it again when that flag
 * changes. The permission itself is not looked at here, so the owner decides when the note shows.
 */
#include "previews/random_screen_recording_note.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "notch/text_styles.h"

namespace quillet {
namespace {

// The English text is the lookup key, and Qt returns it as it is when there is no translation;
// rewording a message therefore loses its translation. The std::string adds the ending zero that a
// string_view may lack.
QString local(std::string_view key) { return QCoreApplication::translate("Localizable", std::string(key).c_str()); }

} // namespace

std::string_view RandomScreenRecordingNote::message(bool reduceMotion)
{
    return reduceMotion ? "Allow Screen Recording to include Rain on glass and Cloudy fog."
                        : "Allow Screen Recording to include Real ripple, Rain on glass and Cloudy fog.";
}

RandomScreenRecordingNote::RandomScreenRecordingNote(
    std::function<void(const AppCommand&)> perform, bool reduceMotion, QWidget* parent)
    : QWidget(parent)
    , perform_(std::move(perform))
    , reduceMotion_(reduceMotion)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    message_ = new QLabel(this);
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setFont(TextStyles::font(TextStyles::Style::callout));
    message_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(message_);
    button_ = new QPushButton(this);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (perform_)
            perform_(AppCommand::askForScreenRecording());
    });
    layout->addWidget(button_, 0, Qt::AlignLeft);
    // Last, because it writes to both the label and the button.
    refresh();
}

void RandomScreenRecordingNote::setReduceMotion(bool on)
{
    if (on == reduceMotion_)
        return;
    reduceMotion_ = on;
    refresh();
}

void RandomScreenRecordingNote::refresh()
{
    message_->setText(local(message(reduceMotion_)));
    button_->setText(local("Continue"));
    button_->setAccessibleName(local("Continue to Screen Recording"));
}

} // namespace quillet
