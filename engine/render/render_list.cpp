#include "engine/render/render_list.h"

namespace engine::render {
void RenderList::build(Scene&, Vec2) {}
}  // namespace engine::render
