// The after-focus note and the notch drawings in the islands:
// - one island at a time opens for the note, asking for it (and then taking
//   the keyboard, where Esc skips the note) or showing it back, and closes
//   or stays open on the timer when the note ends;
// - while the drawings have something to show, every visible island has an
//   effect window just below its panel, removed 0.3 s after they stop (at
//   once when the island goes out of sight).
// The notch controller owns the islands; IslandVisibility keeps their
// records and this class works on those, through NoteScene::Surface.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/duration.h"
#include "notch/breadcrumb.h"
#include "notch/island_visibility.h"

namespace quillet {

class NoteScene {
public:
    static constexpr Duration kEffectRemovalDelay = Duration::milliseconds(300);
    static constexpr double kShowSeconds = 0.32;
    static constexpr double kEndStayingSeconds = 0.32;
    static constexpr double kEndClosingSeconds = 0.28;
    static constexpr Duration kSettleMargin = Duration::milliseconds(50);

    struct Scene {
        Breadcrumb::Content content = Breadcrumb::Content::none;
        bool wantsKeyboard = false;
        bool operator==(const Scene&) const = default;
    };

    // The island content that shows a note content.
    static IslandContent contentOf(Breadcrumb::Content content);

    // What the note and the drawings need of an island's windows beyond the
    // visibility rules. Every island given to IslandVisibility by the notch
    // controller carries one.
    class Surface : public IslandVisibility::Surface {
    public:
        virtual NotchGeometry::Size frameSize() const = 0;
        virtual bool isKey() const = 0;
        // Makes the panel the key window and orders it front.
        virtual void takeKeyboard() = 0;
        // Hands the keyboard back without moving the panel.
        virtual void giveUpKeyboard() = 0;
        virtual bool hasEffectWindow() const = 0;
        // Makes the effect window when there is none and stacks it just
        // below the panel.
        virtual void showEffectWindow() = 0;
        virtual void removeEffectWindow() = 0;
        // Esc pressed in this panel runs `onEscape` and goes no further; an
        // empty function removes the handler.
        virtual void setEscapeHandler(std::function<void()> onEscape) = 0;
    };

    struct Services {
        IslandVisibility* visibility = nullptr;
        // A single-shot QTimer when empty.
        IslandVisibility::Schedule schedule;
        // Every island now, in any order.
        std::function<std::vector<IslandVisibility::Island*>()> islands;
        // The island of the main screen; none without one.
        std::function<IslandVisibility::Island*()> mainIsland;
        // No visible island can show the note.
        std::function<void()> islandWasHidden;
        // Esc while the note asks.
        std::function<void()> skipNote;
    };

    explicit NoteScene(Services services);
    ~NoteScene();
    NoteScene(const NoteScene&) = delete;
    NoteScene& operator=(const NoteScene&) = delete;

    void sceneChanged(const Scene& scene);
    void showScene(const Scene& scene, IslandVisibility::Island& island);
    void endScene(IslandVisibility::Island& island);

    bool effectsShowing() const { return effectsShowing_; }
    void effectsShowingChanged(bool showing);
    void updateEffectWindow(IslandVisibility::Island& island);
    void removeEffectWindow(IslandVisibility::Island& island);
    bool effectRemovalPending(std::uint32_t displayId) const;

    // The island's display went away (before its record goes).
    void islandRemoved(IslandVisibility::Island& island);
    // The island was ordered out for a full-screen window.
    void islandHidden(IslandVisibility::Island& island);

    std::optional<std::uint32_t> noteIsland() const { return noteIsland_; }
    std::optional<std::uint32_t> escapeIsland() const { return escapeIsland_; }

private:
    static Surface& surfaceOf(IslandVisibility::Island& island);
    IslandVisibility::Island* find(std::uint32_t displayId) const;
    void setEscapeMonitor(IslandVisibility::Island* island);

    Services services_;
    std::optional<std::uint32_t> noteIsland_;
    std::optional<std::uint32_t> escapeIsland_;
    bool effectsShowing_ = false;
    // Pending removals by display; a removal runs only while its token is
    // the one kept here.
    std::map<std::uint32_t, std::shared_ptr<int>> removals_;
    // Tasks hold this weakly; it goes with the object.
    std::shared_ptr<NoteScene*> self_;
};

} // namespace quillet
