// A button showing one of our symbol drawings, as the timer controls and the
// island's "More" button use it: the whole padded square takes clicks, it
// shrinks a little and darkens while pressed, and a disabled one is drawn
// fainter. Its title is the screen reader's name and the tooltip.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <string>

#include "core/display_options.h"
#include "notch/text_styles.h"

class QVariantAnimation;

namespace quillet {

class SymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double kPressedScale = 0.94;
    static constexpr double kPressedBrightness = -0.06; // added to each colour component
    static constexpr int kPressMilliseconds = 120;
    static constexpr double kPadding = 4;
    // Symbols are drawn somewhat larger than the text of their style.
    static constexpr double kLargeImageScale = 1.25;
    // Foreground opacity of the faint style a disabled button takes.
    static constexpr double kTertiaryOpacity = 0.3;

    SymbolButton(std::string symbol, TextStyles::Style size, const QString& title, std::function<void()> action,
        QWidget* parent = nullptr);

    void setSymbol(std::string symbol);
    void setSymbolSize(TextStyles::Style size);
    void setTitle(const QString& title);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void setDisplayOptions(const DisplayOptions& options);
    void setForeground(const QColor& color);

    const std::string& symbol() const { return symbol_; }
    TextStyles::Style symbolSize() const { return size_; }
    const QString& title() const { return title_; }
    const DisplayOptions& displayOptions() const { return options_; }
    bool usesTertiaryStyle() const { return !isEnabled(); }

    // The look the pressed state settles on: 0.94 (1 with reduce motion) and -0.06 while down.
    double targetScale() const;
    double targetBrightness() const;
    // The look of the current frame, part way through the press animation.
    double currentScale() const;
    double currentBrightness() const;
    // The colour the symbol is drawn in on this frame.
    QColor symbolColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void pressChanged();

    std::string symbol_;
    TextStyles::Style size_;
    QString title_;
    std::function<void()> action_;
    DisplayOptions options_;
    QColor foreground_ = Qt::white;
    QVariantAnimation* press_ = nullptr;
    double pressAmount_ = 0; // 0 released ... 1 pressed
};

} // namespace quillet
