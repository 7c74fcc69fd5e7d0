/*
 * Shows each step of an update in a single small dialog that is rebuilt for every new page. Each
 * show method gets a fresh dialog and its layout from page(), adds its own widgets and buttons,
 * and ends in present(), which shows the window and takes the keyboard only when told to. Download
 * progress is the exception: repeated calls keep the same page and move its bar. Answers go back
 * through the callbacks given to the show methods.
 */
#include "updates/update_window.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quillet {
namespace {

QString direct(const char* key) { return QCoreApplication::translate("Direct", key); }

} // namespace

UpdateWindow::UpdateWindow() = default;

UpdateWindow::~UpdateWindow()
{
    // The dialog has no parent to delete it. One that was closed has already deleted itself and
    // cleared the QPointer.
    if (dialog_)
        delete dialog_.data();
}

QVBoxLayout* UpdateWindow::page(const QString& headline, const QString& text, bool)
{
    // Deleted later, not at once: a button's click handler in the old dialog may be what leads to
    // the next page, and the button must outlive its own signal.
    if (dialog_)
        dialog_->deleteLater();
    dialog_ = new QDialog;
    // Closing deletes the dialog, which clears dialog_ and, for a progress page, bar_ with it.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setWindowTitle(direct("Software Update"));
    auto* layout = new QVBoxLayout(dialog_);
    auto* title = new QLabel(headline, dialog_);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    if (!text.isEmpty()) {
        auto* body = new QLabel(text, dialog_);
        // The text can carry a version or a file path, so markup in it is shown as typed.
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        layout->addWidget(body);
    }
    return layout;
}

void UpdateWindow::present(bool activate)
{
    // A window after a scheduled check must not take the keyboard from a
    // running focus.
    dialog_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    dialog_->show();
    if (activate) {
        dialog_->raise();
        dialog_->activateWindow();
    }
}

void UpdateWindow::showFound(const UpdateItem& item, const std::string& running, bool activate,
    std::function<void(Choice)> choose)
{
    // Both values go into one arg() call, which replaces the markers in a single pass; a "%2"
    // inside the first value would not be filled in again.
    QVBoxLayout* layout = page(direct("A new version of Quillet is available"),
        direct("Quillet %1 is available. You have %2.").arg(QString::fromStdString(item.version), QString::fromStdString(running)),
        activate);
    if (!item.notes.empty()) {
        // Plain text only: rich text would load whatever images the notes name.
        auto* notes = new QPlainTextEdit(QString::fromStdString(item.notes), dialog_);
        notes->setReadOnly(true);
        layout->addWidget(notes);
    }
    auto* buttons = new QDialogButtonBox(dialog_);
    QPushButton* skip = buttons->addButton(direct("Skip This Version"), QDialogButtonBox::DestructiveRole);
    QPushButton* later = buttons->addButton(direct("Remind Me Later"), QDialogButtonBox::RejectRole);
    QPushButton* install = buttons->addButton(direct("Install Update"), QDialogButtonBox::AcceptRole);
    install->setDefault(true);
    layout->addWidget(buttons);
    // Each connection below copies pick, so the flag is shared: the first answer counts for all of
    // them. Clicking Skip calls choose with skip, then close() emits rejected, and the later sent
    // by that is ignored.
    auto chosen = std::make_shared<bool>(false);
    const auto pick = [chosen, choose](Choice choice) {
        if (*chosen)
            return;
        *chosen = true;
        choose(choice);
    };
    QObject::connect(install, &QPushButton::clicked, dialog_, [pick] { pick(Choice::install); });
    QObject::connect(later, &QPushButton::clicked, dialog_, [this, pick] {
        pick(Choice::later);
        // The callback may have closed the window already, hence the check after it and not
        // before.
        if (dialog_)
            dialog_->close();
    });
    QObject::connect(skip, &QPushButton::clicked, dialog_, [this, pick] {
        pick(Choice::skip);
        if (dialog_)
            dialog_->close();
    });
    // Escape and the window's own close button press none of the three buttons, so they arrive
    // here and count as later.
    QObject::connect(dialog_, &QDialog::rejected, dialog_, [pick] { pick(Choice::later); });
    present(activate);
}

void UpdateWindow::showUpToDate(const std::string& running)
{
    QVBoxLayout* layout = page(direct("You're up to date"),
        direct("Quillet %1 is the newest version.").arg(QString::fromStdString(running)), true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog_);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog_, &QDialog::close);
    layout->addWidget(buttons);
    present(true);
}

void UpdateWindow::showCheckFailed()
{
    QVBoxLayout* layout = page(direct("Quillet couldn't check for updates. Try again later."), {}, true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog_);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog_, &QDialog::close);
    layout->addWidget(buttons);
    present(true);
}

void UpdateWindow::showProgress(std::uint64_t received, std::uint64_t total, std::function<void()> cancel)
{
    // Builds the page on the first call, or when the window was closed since. Later calls skip
    // this, so the cancel callback in use is the one given when the page was built.
    if (!bar_ || !dialog_) {
        QVBoxLayout* layout = page(direct("Downloading…"), {}, true);
        bar_ = new QProgressBar(dialog_);
        bar_->setRange(0, 1000);
        layout->addWidget(bar_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog_);
        buttons->button(QDialogButtonBox::Cancel)->setText(direct("Cancel"));
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog_, [cancel] { cancel(); });
        layout->addWidget(buttons);
        present(true);
    }
    // The bar counts in thousandths, since byte counts may not fit its int range: 5,000,000 of
    // 20,000,000 gives 250. An unknown total of 0 shows an empty bar and avoids dividing by zero.
    bar_->setValue(total ? int(received * 1000 / total) : 0);
}

void UpdateWindow::showDownloaded(const std::filesystem::path& file)
{
    const QString path = QString::fromStdString(file.string());
    QVBoxLayout* layout = page(direct("The update is downloaded"), path, true);
    auto* buttons = new QDialogButtonBox(dialog_);
    QPushButton* show = buttons->addButton(direct("Show in Folder"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Close);
    QObject::connect(show, &QPushButton::clicked, dialog_, [path] {
        // Opens the folder that holds the file, not the file: for "/tmp/a/new.bin" that is
        // "/tmp/a".
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog_, &QDialog::close);
    layout->addWidget(buttons);
    present(true);
}

void UpdateWindow::showInstallFailed()
{
    showCheckFailed();
}

} // namespace quillet
