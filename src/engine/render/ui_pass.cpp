// The UI over the scene: the UI system's draw list in order, each object's images and texts as
// quads in frame pixels, clipped to the scroll views they lie in.

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::engine::render {

namespace {

// Values of uMode in kBatchFragment, so they must match that shader's branches. An Image without a
// picture uses kColour, glyphs use kAtlas, and pictures use kPicture.
constexpr int kColour = 0, kAtlas = 2, kPicture = 3;
constexpr float kInputFontSize = 36.0f;  // canvas units

struct TextBox {
  float inkLeft, inkRight;  // frame pixels of the last line's ink
};

struct Quad {
  glm::vec2 min, max;      // frame pixels
  glm::vec2 uvMin, uvMax;  // uv at min and max
};

// The rounded rectangle a quad is cut from (a fill keeps its outer corners round).
struct Rounding {
  glm::vec2 centre{0.0f}, half{0.0f};
  // Zero means square corners: addRect then leaves the vertex's rounding fields untouched.
  float radius = 0.0f;
};

void addRect(VertexBatch& batch, const Quad& q, glm::vec4 colour, const Rounding& round = {}) {
  auto vertex = [&](float x, float y, float u, float v) {
    BatchVertex out{{x, y, 0}, {u, v}, colour};
    if (round.radius > 0.0f) {
      // Each corner carries its offset from the rounding's centre, not the quad's, and
      // interpolation gives the shader every pixel's offset. A 200 pixel box filled to half has
      // offsets from -100 to 0, so its left corners are round and the cut edge stays straight.
      out.rounding = glm::vec4(glm::vec2(x, y) - round.centre, round.half);
      out.radius = round.radius;
    }
    return out;
  };
  batch.addQuad(
      vertex(q.min.x, q.min.y, q.uvMin.x, q.uvMin.y), vertex(q.max.x, q.min.y, q.uvMax.x, q.uvMin.y),
      vertex(q.max.x, q.max.y, q.uvMax.x, q.uvMax.y), vertex(q.min.x, q.max.y, q.uvMin.x, q.uvMax.y));
}

// A radial fill: a fan from the centre, clockwise from the top, covering amount of the turn.
void addRadial(VertexBatch& batch, const Quad& q, float amount, glm::vec4 colour) {
  const glm::vec2 centre = (q.min + q.max) * 0.5f, half = (q.max - q.min) * 0.5f;
  // Follows a ray from the centre to the nearer side of the rectangle. Angle 0 points up because y
  // grows downward. With half sizes 50 and 20, angle 0 gives t = 20, the middle of the top edge.
  // The tiny floors avoid dividing by zero along an axis.
  auto edgePoint = [&](float angle) {
    glm::vec2 d(std::sin(angle), -std::cos(angle));
    float t = std::min(half.x / std::max(std::fabs(d.x), 1e-6f), half.y / std::max(std::fabs(d.y), 1e-6f));
    return centre + d * t;
  };
  // Texture coordinates come from the position within the whole quad, so a picture is uncovered in
  // place as the fill grows, not squeezed into the wedge.
  auto vertex = [&](glm::vec2 p) {
    glm::vec2 f = (p - q.min) / glm::max(q.max - q.min, glm::vec2(1e-6f));
    return BatchVertex{{p, 0}, glm::mix(q.uvMin, q.uvMax, f), colour};
  };
  constexpr int kSteps = 48;
  // Steps scale with the amount, keeping each slice at 7.5 degrees or less: 0.25 gives 12
  // triangles, and 0.01 still gives one. The last slice ends exactly at the amount.
  const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * amount)));
  for (int i = 0; i < steps; ++i) {
    float a0 = glm::two_pi<float>() * amount * static_cast<float>(i) / static_cast<float>(steps);
    float a1 = glm::two_pi<float>() * amount * static_cast<float>(i + 1) / static_cast<float>(steps);
    batch.addTriangle(vertex(centre), vertex(edgePoint(a0)), vertex(edgePoint(a1)));
  }
}

// How a widget looks on its own graphic: darker while held, faded when it cannot be used.
glm::vec4 widgetTint(const Object& o, const ui::UiSystem& ui) {
  for (const ui::Selectable* s : o.getAll<ui::Selectable>()) {
    if (!s->isActiveAndEnabled()) continue;
    // Tested before the press, so a widget that cannot be used looks faded even while held. An
    // inactive or disabled Selectable has no say.
    if (!s->interactable) return {0.78f, 0.78f, 0.78f, 0.6f};
    if (ui.isPressed(*s)) return {0.75f, 0.75f, 0.75f, 1.0f};
  }
  return glm::vec4(1.0f);
}

// Walks from the object up through its parents to the first root canvas, passing over nested ones.
// Without a root canvas the scale is 1.
float canvasScaleOf(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (auto* canvas = p->get<ui::Canvas>(); canvas && canvas->isRoot()) return canvas->scaleFactor();
  return 1.0f;
}

text::Alignment horizontalOf(ui::TextAlignment a) {
  switch (a) {
    case ui::TextAlignment::UpperLeft:
    case ui::TextAlignment::MiddleLeft:
    case ui::TextAlignment::LowerLeft:
      return text::Alignment::Left;
    case ui::TextAlignment::UpperRight:
    case ui::TextAlignment::MiddleRight:
    case ui::TextAlignment::LowerRight:
      return text::Alignment::Right;
    default:
      return text::Alignment::Centre;
  }
}

int verticalOf(ui::TextAlignment a) {  // 0 top, 1 middle, 2 bottom
  switch (a) {
    case ui::TextAlignment::UpperLeft:
    case ui::TextAlignment::UpperCenter:
    case ui::TextAlignment::UpperRight:
      return 0;
    case ui::TextAlignment::LowerLeft:
    case ui::TextAlignment::LowerCenter:
    case ui::TextAlignment::LowerRight:
      return 2;
    default:
      return 1;
  }
}

}  // namespace

void Renderer::drawUi(World& world, gfx::FrameSize frame) {
  auto* ui = world.findSubsystem<ui::UiSystem>();
  if (!ui) return;
  const glm::vec2 logical = world.input().screenSize();
  // A zero-sized screen would make the division below meaningless.
  if (logical.x <= 0 || logical.y <= 0) return;
  const glm::vec2 toFrame =
      glm::vec2(static_cast<float>(frame.width), static_cast<float>(frame.height)) / logical;

  uiBatch_.clear();
  uiCommands_.clear();
  // Records whatever was appended to uiBatch_ since first, so it is called after the quads are
  // added. If nothing was added, no command is made.
  auto command = [&](std::size_t first, int mode, GLuint texture, const ui::UiRect& clip) {
    if (uiBatch_.size() <= first) return;
    // Only the latest command is considered for merging. Joining an earlier one would change the
    // painting order, and later entries must cover earlier ones.
    if (!uiCommands_.empty()) {
      UiCommand& last = uiCommands_.back();
      // Neighbours with the same state draw as one.
      if (last.mode == mode && last.texture == texture && last.clip.min == clip.min &&
          last.clip.max == clip.max && last.first + last.count == first) {
        last.count = uiBatch_.size() - last.first;
        return;
      }
    }
    uiCommands_.push_back({first, uiBatch_.size() - first, mode, texture, clip});
  };

  // Shapes a text into the box (frame pixels) and queues its glyphs; returns where its ink went.
  auto drawText = [&](const std::string& utf8, float pixelSize, ui::TextAlignment alignment, bool rtl,
                      glm::vec4 colour, glm::vec2 boxMin, glm::vec2 boxMax, const ui::UiRect& clip) {
    // When nothing can be drawn, both ink edges stay at the box's left side.
    TextBox placed{boxMin.x, boxMin.x};
    // Written as a negated comparison so that a NaN size is refused too.
    if (utf8.empty() || !text_->hasFonts() || !(pixelSize >= 1.0f) || boxMax.x <= boxMin.x) return placed;
    text::TextStyle style;
    style.pixelSize = pixelSize;
    style.maxWidth = std::floor(boxMax.x - boxMin.x);
    style.alignment = horizontalOf(alignment);
    style.direction = rtl ? text::BaseDirection::Rtl : text::BaseDirection::Ltr;
    auto layout = text_->shaper().layout(utf8, style);
    const int vertical = verticalOf(alignment);
    const float height = boxMax.y - boxMin.y;
    // In a box 100 high, a layout 40 high starts 0, 30 or 60 below the top. A layout taller than
    // the box gives a negative offset for middle and bottom, and only the clip cuts it.
    const float top = boxMin.y + (vertical == 0   ? 0.0f
                                  : vertical == 1 ? (height - layout->height) * 0.5f
                                                  : height - layout->height);
    // The last line is the one reported because the caret of a text input stands at the end of its
    // text.
    if (!layout->lines.empty()) {
      placed.inkLeft = boxMin.x + layout->lines.back().x;
      placed.inkRight = placed.inkLeft + layout->lines.back().width;
    }
    const std::size_t first = uiBatch_.size();
    for (const text::PlacedGlyph& glyph : layout->glyphs) {
      const text::AtlasGlyph* g = text_->atlas().glyph(glyph.font, glyph.glyph, style.pixelSize);
      if (!g || g->width == 0) continue;
      // Whole-pixel origins keep the hinted stems sharp.
      float x = std::round(boxMin.x + glyph.x) + static_cast<float>(g->left);
      float y = std::round(top + glyph.baseline) - static_cast<float>(g->top);
      if (glyph.inkScale != 1.0f) {
        // The larger rendering takes the small one's ink centre.
        const text::AtlasGlyph* big =
            text_->atlas().glyph(glyph.font, glyph.glyph, style.pixelSize * glyph.inkScale);
        // Moves the origin by half the size difference: a glyph 10 wide at x = 100 replaced by one
        // 14 wide starts at 98. If the larger one is unavailable, the small one is drawn.
        if (big && big->width > 0) {
          x = std::round(x + (static_cast<float>(g->width) - static_cast<float>(big->width)) * 0.5f);
          y = std::round(y + (static_cast<float>(g->height) - static_cast<float>(big->height)) * 0.5f);
          g = big;
        }
      }
      // Atlas coordinates stay in texels here, and the shader divides them by uAtlasSize. Glyphs
      // queued early therefore stay right if the atlas grows while later texts are laid out.
      const glm::vec2 uv0(static_cast<float>(g->x), static_cast<float>(g->y));
      const glm::vec2 size(static_cast<float>(g->width), static_cast<float>(g->height));
      addRect(uiBatch_, Quad{{x, y}, glm::vec2(x, y) + size, uv0, uv0 + size}, colour);
      ++counts_.glyphs;
    }
    // The texture is 0 because the draw loop binds the atlas itself for this mode. The shared
    // value also lets neighbouring texts merge.
    command(first, kAtlas, 0, clip);
    return placed;
  };

  for (const ui::DrawEntry& entry : ui->drawList()) {
    const Object& o = *entry.object;
    const ui::UiRect clip{entry.clip.min * toFrame, entry.clip.max * toFrame};
    if (clip.empty()) continue;
    const Quad box{entry.screenRect.min * toFrame, entry.screenRect.max * toFrame, {0, 0}, {1, 1}};
    if (box.max.x <= box.min.x || box.max.y <= box.min.y) continue;
    for (const auto& component : o.components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (auto* image = dynamic_cast<const ui::Image*>(component.get())) {
        const glm::vec4 colour = image->colour * widgetTint(o, *ui);
        if (colour.a <= 0.0f) continue;
        // Colour mode never samples the texture, but giving all plain images the same one lets
        // neighbours merge into one command.
        GLuint texture = white_.get();
        int mode = kColour;
        if (image->picture) {
          // The command keeps only the GL name, so the cached texture must stay alive until the
          // draw loop at the end.
          texture = textures_.texture(image->picture).get();
          mode = kPicture;
        }
        const std::size_t first = uiBatch_.size();
        Quad q = box;
        const float amount = image->type == ui::Image::Type::Filled ? image->fillAmount() : 1.0f;
        if (amount <= 0.0f) continue;
        // A full radial fill takes the rectangle path below and so can have round corners; a
        // partial one is drawn as a plain fan.
        if (amount < 1.0f && image->fillMethod == ui::Image::FillMethod::Radial) {
          addRadial(uiBatch_, q, amount, colour);
        } else {
          if (amount < 1.0f && image->fillMethod == ui::Image::FillMethod::Horizontal) {
            // The quad and its texture range are cut together: at 0.25 a 200 pixel box shows the
            // picture's left quarter, 50 pixels wide, unstretched.
            q.max.x = glm::mix(q.min.x, q.max.x, amount);
            q.uvMax.x = amount;
          } else if (amount < 1.0f) {  // vertical: from the bottom up
            // With the box from y = 100 to 200 and an amount of 0.25, the top moves to 175 and its
            // v to 0.75, leaving the picture's bottom quarter.
            q.min.y = glm::mix(q.max.y, q.min.y, amount);
            q.uvMin.y = 1.0f - amount;
          }
          Rounding round;
          if (image->cornerRadius > 0.0f) {
            round.centre = (box.min + box.max) * 0.5f;
            round.half = (box.max - box.min) * 0.5f;
            // The radius goes from canvas units to frame pixels and is held to half the shorter
            // side, since the shader subtracts it from the half size. A 60 by 20 box never exceeds
            // 10.
            round.radius =
                std::min({image->cornerRadius * canvasScaleOf(o) * toFrame.x, round.half.x, round.half.y});
          }
          addRect(uiBatch_, q, colour, round);
        }
        command(first, mode, texture, clip);
        ++counts_.uiQuads;
      } else if (auto* raw = dynamic_cast<const ui::RawImage*>(component.get())) {
        if (!raw->picture || raw->colour.a <= 0.0f) continue;
        Quad q = box;
        // uvRect counts from the bottom-left; picture rows run from the top.
        q.uvMin = {raw->uvRect.min.x, 1.0f - raw->uvRect.max.y};
        // For example, a uvRect covering y from 0 to 0.25, the bottom quarter, becomes v from 0.75
        // to 1.
        q.uvMax = {raw->uvRect.max.x, 1.0f - raw->uvRect.min.y};
        const std::size_t first = uiBatch_.size();
        addRect(uiBatch_, q, raw->colour);
        command(first, kPicture, textures_.texture(raw->picture).get(), clip);
        ++counts_.uiQuads;
      } else if (auto* label = dynamic_cast<const ui::TextLabel*>(component.get())) {
        if (label->text.empty() || label->colour.a <= 0.0f) continue;
        // Canvas units become frame pixels in two steps: size 20 at canvas scale 1.5 on a frame
        // twice the logical width is shaped at 60 pixels.
        drawText(label->text, label->fontSize * canvasScaleOf(o) * toFrame.x, label->alignment,
                 label->isRightToLeft(), label->colour, box.min, box.max, clip);
      } else if (auto* input = dynamic_cast<const ui::TextInput*>(component.get())) {
        // An entry shows its own text, inset a little, and a blinking caret while it has the focus.
        const float pixels = kInputFontSize * canvasScaleOf(o) * toFrame.x;
        // The cap of a quarter of the width leaves at least half of a narrow box for the text.
        const float inset = std::min(pixels * 0.4f, (box.max.x - box.min.x) * 0.25f);
        // An empty entry counts as right-to-left, which puts its caret at the right edge.
        const bool rtl = input->text().empty() ? true : ui::startsRightToLeft(input->text());
        const ui::Image* background = o.get<ui::Image>();
        // Brightness of the entry's own Image picks dark ink on light backgrounds and white
        // otherwise. Without an Image it counts as black, so the ink is white.
        const float light =
            background ? glm::dot(glm::vec3(background->colour), glm::vec3(0.299f, 0.587f, 0.114f)) : 0.0f;
        const glm::vec4 ink = light > 0.6f ? glm::vec4(0.08f, 0.08f, 0.1f, 1.0f) : glm::vec4(1.0f);
        const glm::vec2 from = box.min + glm::vec2(inset, 0.0f), to = box.max - glm::vec2(inset, 0.0f);
        const TextBox placed = drawText(input->text(), pixels,
                                        rtl ? ui::TextAlignment::MiddleRight : ui::TextAlignment::MiddleLeft,
                                        rtl, ink, from, to, clip);
        // Lit for the first 0.6 of every second of the world's clock.
        const bool blinkOn = std::fmod(world.time().realtime, 1.0) < 0.6;
        if (input->focused() && blinkOn) {
          // The caret follows the end of the text: left of the ink for right-to-left, right of it
          // otherwise. Empty text has no ink, so the box edge is used.
          const float x = input->text().empty() ? (rtl ? to.x - 2.0f : from.x)
                                                : (rtl ? placed.inkLeft - 7.0f : placed.inkRight + 4.0f);
          const float middle = (box.min.y + box.max.y) * 0.5f;
          const std::size_t first = uiBatch_.size();
          addRect(uiBatch_,
                  Quad{{x, middle - pixels * 0.6f},
                       {x + std::max(2.0f, pixels * 0.06f), middle + pixels * 0.6f},
                       {0, 0},
                       {1, 1}},
                  ink);
          command(first, kColour, white_.get(), clip);
        }
      }
    }
  }
  // Leaves before any GL state is touched.
  if (uiCommands_.empty()) return;

  // One upload serves the whole pass, so it must follow the last addRect; each command then draws
  // its own range.
  uiBatch_.upload();
  const GLuint program = programs_.batch.get();
  glUseProgram(program);
  // Puts the origin at the top left with y downward, matching the quads' frame pixels.
  const glm::mat4 pixels =
      glm::ortho(0.0f, static_cast<float>(frame.width), static_cast<float>(frame.height), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(uniform(program, "uTransform"), 1, GL_FALSE, glm::value_ptr(pixels));
  glUniform1i(uniform(program, "uTexture"), 0);
  glUniform1i(uniform(program, "uFog"), 0);
  // Read after all texts are queued, because requesting glyphs can enlarge the atlas.
  glUniform2f(uniform(program, "uAtlasSize"), text_->width(), text_->height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of one so that opaque targets stay opaque: 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  for (const UiCommand& c : uiCommands_) {
    glUniform1i(uniform(program, "uMode"), c.mode);
    if (c.mode == kAtlas) {
      text_->bind(0);
    } else {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, c.texture);
    }
    // Rounds outward so partly covered edge pixels are kept: a clip from 10.4 to 20.2 becomes x =
    // 10 and width 11.
    const int x = static_cast<int>(std::floor(c.clip.min.x));
    const int y = static_cast<int>(std::floor(c.clip.min.y));
    const int w = static_cast<int>(std::ceil(c.clip.max.x)) - x;
    const int h = static_cast<int>(std::ceil(c.clip.max.y)) - y;
    // GL counts scissor rows from the bottom. In a frame 1000 high, a clip at y = 100 with height
    // 50 starts at 850.
    glScissor(x, frame.height - y - h, w, h);
    uiBatch_.draw(c.first, c.count);
  }
  // Left on, the last clip would also limit later draws and clears.
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace vandrel::engine::render
