// A larger picture of one option on its own (the chosen option at the top of
// a picker page, the chosen effect on the Screen effects pane): the
// option's picture clipped to a rounded rectangle, optionally inset on
// black, with a faint inner border. It follows Reduce Motion and the
// Screen Recording permission; screen readers skip it.
#pragma once

#include <QColor>
#include <QWidget>

#include "core/effect_option.h"
#include "core/effect_picker.h"

namespace quillet {

class OptionPictureHost;
struct SettingsContext;

class OptionPictureView : public QWidget {
    Q_OBJECT

public:
    OptionPictureView(SettingsContext& context, EffectOption option, EffectPicker picker, QWidget* parent = nullptr);

    OptionPictureHost& host() const { return *host_; }
    void setOption(const EffectOption& option);
    void setLive(bool live);
    void setCornerRadius(double radius);
    // Black around the picture, this many points on each side.
    void setInset(double inset);
    void setBorder(const QColor& border);
    void setDimmed(bool dimmed);
    bool isDimmed() const { return dimmed_; }
    // Where the picture itself lies.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    SettingsContext& context_;
    OptionPictureHost* host_;
    double radius_ = 12;
    double inset_ = 0;
    QColor border_;
    bool dimmed_ = false;
};

} // namespace quillet
