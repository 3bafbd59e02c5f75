#pragma once
namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace ridgeline {

class RateScene;

// The rating dialog over whatever screen `holder` belongs to: a backdrop and the dialog
// (RateScene.rateUS, hidden until shown), the five stars, the later button (shown after
// three real seconds) and the thank-you note. RateScene sits on `holder`, which stays
// active, so its one-second waits outlive the dialog.
RateScene& buildRatingDialog(engine::Scene& scene, engine::Object& holder);

}  // namespace ridgeline
