/*
 * Collects the visible unmanaged windows afresh on each call, sorts them by level and rank, and
 * passes their native ids on for restacking.
 */
#include "intro/intro_stacking.h"

#include <QApplication>

#include <algorithm>
#include <tuple>

#include "effects/overlay_window.h"
#include "platform/window_level.h"
#include "platform/window_stacking.h"

namespace quillet {

namespace {

// Orders windows that share a level. The strings must match the roles IntroWindow sets, or the
// intro and hint fall to rank 0.
int rankAtLevel(const QWidget* window)
{
    const QString role = window->windowRole();
    if (role == QStringLiteral("quillet-intro-hint"))
        return 2;
    if (role == QStringLiteral("quillet-intro"))
        return 1;
    return 0;
}

} // namespace

std::vector<QWidget*> IntroStacking::order()
{
    struct Entry {
        QWidget* window;
        int level;
        int rank;
    };
    std::vector<Entry> entries;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            continue;
        // A window without the property gives an invalid variant, read as 0, and is left out
        // unless it is an overlay.
        int level = window->property(WindowLevel::kProperty).toInt();
        // The effect windows stand at the effect level unless sent behind everything.
        if (const auto* overlay = qobject_cast<const OverlayWindow*>(window))
            level = overlay->isBehind() ? 0 : WindowLevel::kEffect;
        if (level > 0)
            entries.push_back({window, level, rankAtLevel(window)});
    }
    // Level decides before rank, so (2, 0) stands above (1, 2); full ties keep their
    // topLevelWidgets() order.
    std::stable_sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return std::tie(a.level, a.rank) < std::tie(b.level, b.rank); });
    std::vector<QWidget*> out;
    for (const Entry& entry : entries)
        out.push_back(entry.window);
    return out;
}

void IntroStacking::restack(WindowStacking& stacking)
{
    std::vector<quintptr> ids;
    // internalWinId() is 0 for a window without a native handle, whereas winId() would create one.
    for (QWidget* window : order())
        if (const WId id = window->internalWinId())
            ids.push_back(quintptr(id));
    stacking.raiseInOrder(ids);
}

} // namespace quillet
