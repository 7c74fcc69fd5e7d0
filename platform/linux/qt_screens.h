// The screens as Qt sees them, turned into y-up coordinates. Linux screens
// have no camera housing: no top inset and no menu-bar parts, so every
// island is a pill.
#pragma once

#include <QObject>

#include "platform/screens.h"

class QScreen;

namespace quillet {

class QtScreens final : public QObject, public Screens {
    Q_OBJECT

public:
    explicit QtScreens(QObject* parent = nullptr);

    std::vector<ScreenInfo> screens() const override;
    void setOnChange(std::function<void()> onChange) override;

    static ScreenInfo describe(const QScreen& screen);
    // Islands are keyed by this number: stable for the same output name
    // across launches and reconnections (FNV-1a of the name).
    static std::uint32_t displayIdOf(const QString& name);

private:
    void watch(QScreen* screen);
    void notify();

    std::function<void()> onChange_;
};

} // namespace quillet
