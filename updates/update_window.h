// The engine's own small windows, titled "Software Update".
#pragma once

#include <QDialog>
#include <QPointer>
#include <QProgressBar>
#include <QString>

#include "updates/update_engine.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quillet {

class UpdateWindow : public UpdateEngine::Presenter {
public:
    UpdateWindow();
    ~UpdateWindow() override;

    void showFound(const UpdateItem& item, const std::string& running, bool activate,
        std::function<void(Choice)> choose) override;
    void showUpToDate(const std::string& running) override;
    void showCheckFailed() override;
    void showProgress(std::uint64_t received, std::uint64_t total, std::function<void()> cancel) override;
    void showDownloaded(const std::filesystem::path& file) override;
    void showInstallFailed() override;

    // The window shown now, for tests; none when closed.
    QDialog* dialog() const { return dialog_; }

private:
    // A fresh window with the headline and text given.
    QVBoxLayout* page(const QString& headline, const QString& text, bool activate);
    void present(bool activate);

    QPointer<QDialog> dialog_;
    QPointer<QProgressBar> bar_;
};

} // namespace quillet
