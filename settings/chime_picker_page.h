// The chime page: the current choice with its player, then the random
// switch and one card per group with a row per sound. From 480 px of height
// the header stays above the scrolling list; below that it scrolls with it.
// Rebuilt when the chime settings change or the header changes place.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

#include <QScrollArea>

namespace quillet {

class ChimeRow;
struct SettingsContext;

class ChimePickerPage : public QWidget {
    Q_OBJECT

public:
    explicit ChimePickerPage(SettingsContext& context, QWidget* parent = nullptr);

    bool headerIsFixed() const { return tall_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* header() const { return header_; }
    // The id the list opens at: the shown sound, none for random.
    const std::optional<std::string>& startAt() const { return startAt_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* makeHeader(QWidget* parent);
    QWidget* makeList(QWidget* parent);
    void scrollToStart();

    SettingsContext& context_;
    bool tall_ = false;
    bool startShown_ = false;
    std::optional<std::string> startAt_;
    QPointer<QWidget> header_;
    QPointer<QScrollArea> scroll_;
    QPointer<ChimeRow> startRow_;
};

} // namespace quillet
