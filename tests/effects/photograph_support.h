// Stand-ins for the screen photographer in the tests of the photo effects:
// one that photographs, one that fails, one that holds its photos back.
#pragma once

#include <QImage>

#include <functional>
#include <utility>

#include "effects/scene_catalogue.h"
#include "effects/screen_photographer.h"

namespace quillet::testing {

using PhotographDone = std::function<void(ScreenPhotographer::Result)>;

// Photographs every screen at its drawable size with `photo`, counting the calls in `count`.
inline SceneCatalogue::Photograph photographingEach(int& count, std::function<QImage(int, int)> photo)
{
    return [&count, photo = std::move(photo)](const SceneCatalogue::Screens& screens, PhotographDone done) {
        ++count;
        ScreenPhotographer::Photos photos;
        for (const EffectScreen& s : screens)
            photos[s.displayID] = photo(int(s.place.width * s.scale), int(s.place.height * s.scale));
        done(photos);
    };
}

// Fails as a screen that photographs black does.
inline SceneCatalogue::Photograph failingWithABlackPhoto()
{
    return [](const SceneCatalogue::Screens&, PhotographDone done) {
        done(unexpected(ScreenPhotographer::Failure::blackPhoto));
    };
}

// Keeps the answer in `held` for the test to give later.
inline SceneCatalogue::Photograph holdingBack(PhotographDone& held)
{
    return [&held](const SceneCatalogue::Screens&, PhotographDone done) { held = std::move(done); };
}

// Gives the held answer: `photo` as display 1's, then lets it go.
inline void giveHeld(PhotographDone& held, const QImage& photo)
{
    ScreenPhotographer::Photos photos;
    photos[1] = photo;
    held(photos);
    held = nullptr;
}

} // namespace quillet::testing
