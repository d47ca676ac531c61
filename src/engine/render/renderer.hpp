#pragma once
// Draws a world: every visible mesh through the main camera with its lights and fog, particles,
// trails and world texts, the camera's blur and colour correction, then the UI on top. It only
// reads the scene; nothing in the game calls OpenGL. Made and used with its GL context current.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "base/result.hpp"
#include "engine/gfx/gl_context.hpp"
#include "engine/gfx/gl_objects.hpp"
#include "engine/render/text_atlas_texture.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/render/vertex_batch.hpp"
#include "engine/ui/ui_rect.hpp"

namespace vandrel::engine {
class World;
class Camera;
class MeshRenderer;
}  // namespace vandrel::engine

namespace vandrel::engine::render {

struct FrameLights;

// A colour target with a depth buffer, for rendering the scene before its image effects.
struct RenderTarget {
  gfx::GlTexture colour;
  gfx::GlRenderbuffer depth;
  gfx::GlFramebuffer framebuffer;
  gfx::FrameSize size;
  // Remakes the target when the size changed; false when the framebuffer is incomplete.
  bool ensure(gfx::FrameSize wanted, bool withDepth);
  void bind() const;
};

struct FrameCounts {
  std::size_t meshes = 0;
  std::size_t particles = 0;
  std::size_t glyphs = 0;
  std::size_t uiQuads = 0;
  std::size_t lights = 0;  // point and spot lights drawn with
  bool effects = false;
};

class Renderer {
 public:
  // Needs a current 3.3 core context; the renderer's GL objects belong to it. With a folder, its
  // linked programs are cached there where the driver allows (gfx::ProgramBuilder).
  static Result<std::unique_ptr<Renderer>> create(const std::filesystem::path& programCache = {});

  // Draws the frame into the context's frame target. The UI is laid out in the world's logical
  // screen size (Input::screenSize) and scaled to the frame.
  void render(World& world, gfx::GlContext& context);
  const FrameCounts& lastFrame() const { return counts_; }
  // Layouts shaped so far; a text that does not change is shaped once.
  std::uint64_t shapedTextCount() const { return text_->shaper().shapeCount(); }

  struct Programs {
    gfx::GlProgram mesh, batch, blur, grade;
  };
  Renderer(Programs programs);
  ~Renderer();

 private:
  struct UiCommand {
    std::size_t first = 0, count = 0;
    int mode = 0;
    GLuint texture = 0;
    ui::UiRect clip;  // frame pixels
  };

  GLint uniform(GLuint program, const char* name);
  void drawScene(World& world, const Camera& camera, gfx::FrameSize size);
  void drawMeshes(World& world, const Camera& camera, const glm::mat4& viewProjection,
                  const FrameLights& lights);
  void drawMesh(const MeshRenderer& mesh, const FrameLights& lights);
  void drawWorldBatch(World& world, const Camera& camera, const glm::mat4& viewProjection,
                      gfx::FrameSize size);
  void applyEffects(const Camera& camera, gfx::GlContext& context, float blurPixels, float saturation);
  void drawUi(World& world, gfx::FrameSize frame);
  void setFog(GLuint program, const Camera& camera);

  Programs programs_;
  std::unordered_map<GLuint, std::unordered_map<std::string, GLint>> uniforms_;
  struct GpuMesh {
    gfx::GlVertexArray array;
    gfx::GlBuffer buffer;
    GLsizei count = 0;
  };
  std::array<GpuMesh, 6> meshes_;
  gfx::GlVertexArray emptyArray_;
  gfx::GlTexture white_;
  TextureCache textures_;
  std::unique_ptr<TextAtlasTexture> text_;
  VertexBatch worldBatch_;
  VertexBatch uiBatch_;
  std::vector<UiCommand> uiCommands_;
  RenderTarget sceneTarget_;
  RenderTarget blurTargets_[2];
  FrameCounts counts_;
};

}  // namespace vandrel::engine::render
