// Particles, trails and world texts: triangles built on the CPU each frame and drawn blended
// over the meshes, depth-tested but not writing depth.

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/graphics_quality.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "engine/scene3d/trail.hpp"
#include "engine/scene3d/world_text.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::engine::render {

namespace {

constexpr float kWorldTextPixels = 64.0f;  // shaping size of world texts; scaled to their height
constexpr float kCapHeight = 0.72f;        // of the pixel size, near enough for Latin and Persian digits

// Each particle becomes a square spanned by the camera's right and up axes, so it faces the
// viewer. The count is added to, not reset, so one counter can run across several emitters.
void addParticles(VertexBatch& batch, const ParticleEmitter& emitter, glm::vec3 right, glm::vec3 up,
                  float budget, std::size_t& count) {
  const auto& particles = emitter.particles();
  // The quality's budget draws every n-th particle, so the effect thins evenly.
  const std::size_t stride =
      budget >= 0.999f ? 1 : static_cast<std::size_t>(std::ceil(1.0f / std::max(budget, 0.05f)));
  // The step is the reciprocal of the budget, rounded up: 0.25 gives 4, so particles 0, 4, 8 and
  // so on are drawn. The floor of 0.05 keeps a zero budget from dividing by zero.
  for (std::size_t i = 0; i < particles.size(); i += stride) {
    const Particle& p = particles[i];
    const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    batch.addQuad({p.position - r - u, {0, 0}, p.colour}, {p.position + r - u, {1, 0}, p.colour},
                  {p.position + r + u, {1, 1}, p.colour}, {p.position - r + u, {0, 1}, p.colour});
    ++count;
  }
}

// Builds a ribbon with one quad between each pair of neighbouring points, so fewer than two points
// draw nothing. Each point is widened at right angles to both the trail and the line to the eye,
// which turns the flat side to the camera.
void addTrail(VertexBatch& batch, const Trail& trail, glm::vec3 eye, double now) {
  const auto& points = trail.points();
  if (points.size() < 2) return;
  const float life = std::max(trail.settings().time, 0.001f);
  auto edge = [&](std::size_t i, glm::vec3& left, glm::vec3& rightSide, glm::vec4& colour) {
    const glm::vec3 here = points[i].position;
    // The direction runs from the previous point to the next, with the end points standing in for
    // their missing neighbour. Two quads that meet at a point thus compute the same edge there and
    // join without a gap.
    const glm::vec3 along =
        points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
    glm::vec3 side = glm::cross(along, eye - here);
    const float length = glm::length(side);
    // The cross product vanishes when the trail runs straight at the eye or its points coincide; a
    // fixed axis then avoids dividing by zero.
    side = length > 1e-6f ? side / length : glm::vec3(1, 0, 0);
    const float half = trail.widthAt(points[i]) * 0.5f;
    left = here - side * half;
    rightSide = here + side * half;
    colour = trail.settings().colour;
    // Opacity falls linearly with age: with a life of 2, a point aged 0.5 keeps 0.75 of its alpha.
    colour.a *= std::clamp(1.0f - static_cast<float>(now - points[i].born) / life, 0.0f, 1.0f);
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    glm::vec3 l0, r0, l1, r1;
    glm::vec4 c0, c1;
    edge(i, l0, r0, c0);
    edge(i + 1, l1, r1, c1);
    batch.addQuad({l0, {0, 0}, c0}, {r0, {1, 0}, c0}, {r1, {1, 1}, c1}, {l1, {0, 1}, c1});
  }
}

}  // namespace

// Appends particles, trails and texts in turn, noting the vertex range of each, then uploads once
// and draws the ranges in that order, so texts blend over trails and trails over particles.
void Renderer::drawWorldBatch(World& world, const Camera& camera, const glm::mat4& viewProjection,
                              gfx::FrameSize) {
  worldBatch_.clear();
  const glm::vec3 right = camera.transform().right();
  const glm::vec3 up = camera.transform().up();
  const glm::vec3 eye = camera.transform().position();
  float budget = 1.0f;
  if (auto* quality = world.findSubsystem<GraphicsQuality>()) budget = quality->current().particleBudget;

  struct Range {
    std::size_t first, count;
    int mode;
  };
  std::vector<Range> ranges;
  auto begin = [&] { return worldBatch_.size(); };
  auto close = [&](std::size_t first, int mode) {
    // An empty pass leaves no range; if all three are empty, the function returns before its own
    // GL calls.
    if (worldBatch_.size() > first) ranges.push_back({first, worldBatch_.size() - first, mode});
  };

  std::size_t first = begin();
  world.visit([&](Object& o) {
    for (ParticleEmitter* emitter : o.getAll<ParticleEmitter>())
      if (emitter->isActiveAndEnabled())
        addParticles(worldBatch_, *emitter, right, up, budget, counts_.particles);
    return true;
  });
  close(first, 1);

  first = begin();
  world.visit([&](Object& o) {
    for (Trail* trail : o.getAll<Trail>())
      if (trail->isActiveAndEnabled()) addTrail(worldBatch_, *trail, eye, world.time().time);
    return true;
  });
  close(first, 0);

  first = begin();
  if (text_->hasFonts()) {
    world.visit([&](Object& o) {
      for (WorldText* label : o.getAll<WorldText>()) {
        if (!label->visible()) continue;
        text::TextStyle style;
        style.pixelSize = kWorldTextPixels;
        style.alignment = label->align() == TextAlign::Left    ? text::Alignment::Left
                          : label->align() == TextAlign::Right ? text::Alignment::Right
                                                               : text::Alignment::Centre;
        style.direction =
            ui::startsRightToLeft(label->text()) ? text::BaseDirection::Rtl : text::BaseDirection::Ltr;
        auto layout = text_->shaper().layout(label->text(), style);
        if (layout->lines.empty()) continue;
        // Converts shaping pixels to the label's height: a height of 0.72 gives 0.72 / (64 *
        // 0.72), or 1/64 unit per pixel.
        const float scale = label->height() / (kWorldTextPixels * kCapHeight);
        // The object's origin sits on the first line's baseline, at the side the text is aligned to.
        const float anchorX = label->align() == TextAlign::Left    ? 0.0f
                              : label->align() == TextAlign::Right ? layout->width
                                                                   : layout->width * 0.5f;
        const float anchorY = layout->lines.front().baseline;
        glm::vec3 origin = o.transform().position();
        glm::vec3 axisX = o.transform().right() * o.transform().lossyScale().x;
        glm::vec3 axisY = o.transform().up() * o.transform().lossyScale().y;
        // Replacing both axes also drops the object's scale, so a label facing the camera is sized
        // by its height alone.
        if (label->faceCamera()) {
          axisX = right;
          axisY = up;
        }
        for (const text::PlacedGlyph& placed : layout->glyphs) {
          const text::AtlasGlyph* g = text_->atlas().glyph(placed.font, placed.glyph, style.pixelSize);
          // Glyphs with no picture in the atlas add no quad and are not counted.
          if (!g || g->width == 0) continue;
          const float x0 = (placed.x + static_cast<float>(g->left) - anchorX) * scale;
          const float y0 = (anchorY - placed.baseline + static_cast<float>(g->top)) * scale;
          const float x1 = x0 + static_cast<float>(g->width) * scale;
          const float y1 = y0 - static_cast<float>(g->height) * scale;
          auto at = [&](float x, float y) { return origin + axisX * x + axisY * y; };
          // Texture coordinates stay in atlas pixels here; the atlas size is handed to the program
          // when the text range is drawn.
          const glm::vec2 uv0(static_cast<float>(g->x), static_cast<float>(g->y));
          const glm::vec2 uv1 = uv0 + glm::vec2(static_cast<float>(g->width), static_cast<float>(g->height));
          const glm::vec4 c = label->colour();
          worldBatch_.addQuad({at(x0, y0), uv0, c}, {at(x1, y0), {uv1.x, uv0.y}, c}, {at(x1, y1), uv1, c},
                              {at(x0, y1), {uv0.x, uv1.y}, c});
          ++counts_.glyphs;
        }
      }
      return true;
    });
  }
  close(first, 2);
  if (ranges.empty()) return;

  worldBatch_.upload();
  const GLuint program = programs_.batch.get();
  glUseProgram(program);
  glUniformMatrix4fv(uniform(program, "uTransform"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(uniform(program, "uTexture"), 0);
  glUniform1i(uniform(program, "uFog"), 1);
  setFog(program, camera);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.75, where the
  // colour factors would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Range& range : ranges) {
    glUniform1i(uniform(program, "uMode"), range.mode);
    if (range.mode == 2) {
      text_->bind(0);
      glUniform2f(uniform(program, "uAtlasSize"), text_->width(), text_->height());
    }
    worldBatch_.draw(range.first, range.count);
  }
  // The depth mask also governs depth clears, so leaving it off would stop a later glClear from
  // resetting the depth buffer.
  glDepthMask(GL_TRUE);
}

}  // namespace vandrel::engine::render
