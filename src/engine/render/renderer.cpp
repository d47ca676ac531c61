/*
 * Draws one frame of a world with OpenGL: the scene, optional picture effects, then the user
 * interface. Without a camera the frame is only cleared before the interface. The scene goes
 * straight to the frame, or into an off-screen target when it is to be blurred, graded or drawn at
 * reduced size; a last full-frame pass then brings that target to the frame. Within the scene,
 * opaque meshes come first, then translucent ones from far to near, then the world batch. GL state
 * carries over from step to step, so a change in one can affect those after it.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "base/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/program_builder.hpp"
#include "engine/gfx/texture.hpp"
#include "engine/render/frame_lights.hpp"
#include "engine/render/primitive_meshes.hpp"
#include "engine/render/shaders.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/graphics_quality.hpp"
#include "engine/scene3d/light.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::engine::render {

namespace {

constexpr float kFogStart = 60.0f;  // world units from the camera
constexpr float kFogEnd = 220.0f;
constexpr float kReferenceWidth = 720.0f;
// The sky-to-ground ambient: with a full sun a lit floor comes out near its own colour, which
// leaves room above it for the lamps and spots before the shoulder eases them off.
constexpr glm::vec3 kSkyAmbient{0.44f, 0.46f, 0.50f};
constexpr glm::vec3 kGroundAmbient{0.28f, 0.28f, 0.26f};

}  // namespace

// Keeps the current attachments while the size is unchanged, so it can be called every frame. The
// framebuffer is left bound only after a rebuild; callers must still call bind() before drawing.
bool RenderTarget::ensure(gfx::FrameSize wanted, bool withDepth) {
  if (framebuffer && wanted.width == size.width && wanted.height == size.height) return true;
  size = wanted;
  colour = gfx::uploadTexture(gfx::Image(wanted.width, wanted.height));
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  framebuffer = gfx::GlFramebuffer(name);
  glBindFramebuffer(GL_FRAMEBUFFER, name);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.get(), 0);
  depth.reset();
  if (withDepth) {
    glGenRenderbuffers(1, &name);
    depth = gfx::GlRenderbuffer(name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, wanted.width, wanted.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, name);
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
  // Binding a framebuffer does not change the viewport, so it has to be set along with it.
  glViewport(0, 0, size.width, size.height);
}

Result<std::unique_ptr<Renderer>> Renderer::create(const std::filesystem::path& programCache) {
  gfx::ProgramBuilder builder(programCache);
  Programs programs;
  struct Source {
    gfx::GlProgram* program;
    const char* vertex;
    const char* fragment;
    const char* name;
  };
  for (const Source& s :
       {Source{&programs.mesh, shaders::kMeshVertex, shaders::kMeshFragment, "mesh"},
        Source{&programs.batch, shaders::kBatchVertex, shaders::kBatchFragment, "batch"},
        Source{&programs.blur, shaders::kFullFrameVertex, shaders::kBlurFragment, "blur"},
        Source{&programs.grade, shaders::kFullFrameVertex, shaders::kGradeFragment, "grade"}}) {
    auto built = builder.build(s.vertex, s.fragment);
    // The first program that fails ends the set-up and its name goes into the error, so a renderer
    // made here has all its programs.
    if (!built.ok()) return fail(std::string(s.name) + " program: " + built.error());
    *s.program = std::move(built).value();
  }
  return std::make_unique<Renderer>(std::move(programs));
}

Renderer::Renderer(Programs programs) : programs_(std::move(programs)) {
  const MeshShape shapes[] = {MeshShape::Box,     MeshShape::Sphere, MeshShape::Cylinder,
                              MeshShape::Capsule, MeshShape::Plane,  MeshShape::Quad};
  // drawMesh looks meshes up by the same enum value, so a shape left out of this list would have
  // no geometry to draw.
  for (MeshShape shape : shapes) {
    std::vector<MeshVertex> vertices = primitiveMesh(shape);
    GpuMesh& gpu = meshes_[static_cast<std::size_t>(shape)];
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    gpu.array = gfx::GlVertexArray(name);
    glGenBuffers(1, &name);
    gpu.buffer = gfx::GlBuffer(name);
    glBindVertexArray(gpu.array.get());
    // glVertexAttribPointer records whichever buffer is bound here into the bound vertex array.
    // Both must be bound before the attributes are described; drawing then needs only the array.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    gpu.count = static_cast<GLsizei>(vertices.size());
  }
  // Unbinds the last mesh's array so that later attribute set-up cannot alter it.
  glBindVertexArray(0);
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  // Full-frame passes read no vertex data, but a core-profile draw still needs some vertex array
  // bound.
  emptyArray_ = gfx::GlVertexArray(name);
  white_ = gfx::uploadTexture(gfx::Image(1, 1, {255, 255, 255, 255}));
  text_ = std::make_unique<TextAtlasTexture>();
  if (!text_->hasFonts()) base::logWarning("render", "no fonts: texts are not drawn");
}

Renderer::~Renderer() = default;

// Looks a location up once per program and name. A missing uniform is stored too, as -1, which GL
// ignores on writes, so callers need no check.
GLint Renderer::uniform(GLuint program, const char* name) {
  auto& table = uniforms_[program];
  auto found = table.find(name);
  if (found != table.end()) return found->second;
  GLint location = glGetUniformLocation(program, name);
  table.emplace(name, location);
  return location;
}

void Renderer::render(World& world, gfx::GlContext& context) {
  counts_ = {};
  const gfx::FrameSize frame = context.frameSize();
  // A frame without area, such as that of a minimised window, draws nothing; the counts were
  // already reset, so they read zero.
  if (frame.width <= 0 || frame.height <= 0) return;
  textures_.prune();

  Camera* camera = Camera::main(world);
  float renderScale = 1.0f;
  if (auto* quality = world.findSubsystem<GraphicsQuality>()) renderScale = quality->current().renderScale;
  float blurPixels = 0.0f, saturation = 1.0f;
  bool grading = false;
  if (camera) {
    // Blur sizes are meant for a frame 720 pixels wide: a size of 6 becomes 12 pixels at a width
    // of 1440, which keeps the look the same across resolutions.
    if (auto* blur = camera->object().get<BlurEffect>(); blur && blur->active())
      blurPixels = blur->blurSize() * static_cast<float>(frame.width) / kReferenceWidth;
    if (auto* grade = camera->object().get<ColourCorrectionEffect>(); grade && grade->active()) {
      saturation = grade->saturation();
      grading = true;
    }
  }
  // A reduced render scale alone is enough to need the target, as the final pass stretches the
  // picture to the frame. The 0.999 lets a scale that is 1 but for rounding draw directly.
  const bool throughTarget = camera && (blurPixels > 0.0f || grading || renderScale < 0.999f);
  counts_.effects = blurPixels > 0.0f || grading;

  if (camera) {
    gfx::FrameSize sceneSize = frame;
    if (throughTarget) {
      // A frame of 1080 x 1920 at a scale of 0.75 gives 810 x 1440. The lower limit of 1 keeps a
      // tiny frame from rounding to a target without area.
      sceneSize = {std::max(1, static_cast<int>(std::lround(frame.width * renderScale))),
                   std::max(1, static_cast<int>(std::lround(frame.height * renderScale)))};
      if (!sceneTarget_.ensure(sceneSize, true)) {
        base::logError("render", "the scene framebuffer is incomplete; drawing without effects");
        context.bindFrameTarget();
        sceneSize = frame;
      } else {
        sceneTarget_.bind();
      }
    } else {
      context.bindFrameTarget();
    }
    drawScene(world, *camera, sceneSize);
    if (throughTarget && sceneTarget_.framebuffer) applyEffects(*camera, context, blurPixels, saturation);
  } else {
    context.bindFrameTarget();
    glClearColor(0.05f, 0.07f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The interface is drawn after the effects and at the frame's own size, so neither blur, grading
  // nor the render scale touches it.
  context.bindFrameTarget();
  drawUi(world, frame);
  if (std::string error = gfx::takeGlError(); !error.empty())
    base::logWarning("render", "GL errors in the frame: " + error);
}

void Renderer::setFog(GLuint program, const Camera& camera) {
  glUniform3fv(uniform(program, "uCameraPosition"), 1, glm::value_ptr(camera.transform().position()));
  glUniform3fv(uniform(program, "uFogColour"), 1, glm::value_ptr(glm::vec3(camera.clearColour())));
  // Fog ends no later than the far plane, so meshes fade into the clear colour before they are cut
  // off. A far plane of 100 gives a range of 50 to 100, one of 500 gives 60 to 220.
  float end = std::min(kFogEnd, camera.farPlane());
  glUniform2f(uniform(program, "uFogRange"), std::min(kFogStart, end * 0.5f), end);
}

void Renderer::drawScene(World& world, const Camera& camera, gfx::FrameSize size) {
  const glm::vec4 clear = camera.clearColour();
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const glm::vec2 sizeF(static_cast<float>(size.width), static_cast<float>(size.height));
  const glm::mat4 viewProjection = camera.viewProjection(sizeF);
  // The limit passed here is also the size of the arrays in drawMeshes and drawMesh; a larger one
  // would overrun them.
  const FrameLights lights =
      gatherFrameLights(world, viewProjection, camera.transform().position(), shaders::kMaxLocalLights);
  counts_.lights = lights.local.size();
  drawMeshes(world, camera, viewProjection, lights);
  drawWorldBatch(world, camera, viewProjection, size);
}

void Renderer::drawMeshes(World& world, const Camera& camera, const glm::mat4& viewProjection,
                          const FrameLights& lights) {
  const GLuint program = programs_.mesh.get();
  glUseProgram(program);
  glUniformMatrix4fv(uniform(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uniform(program, "uSunDirection"), 1, glm::value_ptr(lights.sunDirection));
  glUniform3fv(uniform(program, "uSunColour"), 1, glm::value_ptr(lights.sunColour));
  glUniform3fv(uniform(program, "uSkyAmbient"), 1, glm::value_ptr(kSkyAmbient));
  glUniform3fv(uniform(program, "uGroundAmbient"), 1, glm::value_ptr(kGroundAmbient));
  const auto count = static_cast<GLsizei>(lights.local.size());
  // With no local lights the old uniform values stay in the program, but drawMesh then sets
  // uLocalCount to 0.
  if (count > 0) {
    std::array<glm::vec4, shaders::kMaxLocalLights> position, direction, colour;
    for (std::size_t i = 0; i < lights.local.size(); ++i) {
      const LocalLight& l = lights.local[i];
      // The fourth component carries a scalar: the range here, then the outer and inner cone
      // cosines in the next two arrays.
      position[i] = glm::vec4(l.position, l.range);
      direction[i] = glm::vec4(l.direction, l.cosOuter);
      colour[i] = glm::vec4(l.colour, l.cosInner);
    }
    glUniform4fv(uniform(program, "uLightPosition[0]"), count, glm::value_ptr(position[0]));
    glUniform4fv(uniform(program, "uLightDirection[0]"), count, glm::value_ptr(direction[0]));
    glUniform4fv(uniform(program, "uLightColour[0]"), count, glm::value_ptr(colour[0]));
  }
  glUniform1i(uniform(program, "uTexture"), 0);
  setFog(program, camera);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // The camera mirrors z, so the winding of faces is not to be trusted: no culling.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  std::vector<std::pair<float, const MeshRenderer*>> translucent;
  const glm::vec3 eye = camera.transform().position();
  world.visit([&](Object& o) {
    for (MeshRenderer* mesh : o.getAll<MeshRenderer>()) {
      // An alpha of 0 or less is skipped, one from 0.999 up is drawn at once as opaque, and those
      // between wait for the sorted pass.
      if (!mesh->visible() || mesh->materialColour().a <= 0.0f) continue;
      if (mesh->materialColour().a < 0.999f) {
        // Sorting goes by the object's origin, not its nearest point, so large or crossing
        // translucent meshes can still blend in the wrong order.
        translucent.emplace_back(glm::distance(eye, o.transform().position()), mesh);
        continue;
      }
      drawMesh(*mesh, lights);
    }
    return true;
  });
  if (!translucent.empty()) {
    std::sort(translucent.begin(), translucent.end(), [](auto& a, auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending does not thin out an opaque target: 0.5 over 1
    // stays 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent meshes are still hidden by opaque ones in front, but do not write depth and so
    // cannot hide each other.
    glDepthMask(GL_FALSE);
    for (auto& [distance, mesh] : translucent) drawMesh(*mesh, lights);
    // The mask also governs glClear, so leaving it off would keep a later clear from resetting
    // depth.
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

// Relies on drawMeshes having made the mesh program current and set the frame-wide uniforms; only
// the per-mesh ones are set here.
void Renderer::drawMesh(const MeshRenderer& mesh, const FrameLights& lights) {
  const GLuint program = programs_.mesh.get();
  const glm::mat4 model =
      mesh.transform().worldMatrix() * glm::scale(glm::mat4(1.0f), meshScale(mesh.shape(), mesh.size()));
  // The inverse transpose keeps normals at right angles to their faces under uneven scaling: a
  // scale of 2 in x multiplies a normal's x by 0.5.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(uniform(program, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(uniform(program, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
  if (!lights.local.empty()) {
    // The unit mesh fits in a cube of side 1; its image fits in this sphere.
    const float radius = 0.5f * (glm::length(glm::vec3(model[0])) + glm::length(glm::vec3(model[1])) +
                                 glm::length(glm::vec3(model[2])));
    // Half the sum of the axis lengths cannot be too small, even for a sheared matrix. A box of 2
    // x 1 x 1 gets a radius of 2, though its corners are about 1.22 away; the price is an extra
    // light now and then.
    std::array<int, shaders::kMaxLocalLights> reaching{};
    const std::size_t count = lights.reaching(glm::vec3(model[3]), radius, reaching.data());
    glUniform1i(uniform(program, "uLocalCount"), static_cast<GLint>(count));
    if (count > 0) glUniform1iv(uniform(program, "uLocal[0]"), static_cast<GLsizei>(count), reaching.data());
  } else {
    glUniform1i(uniform(program, "uLocalCount"), 0);
  }
  glUniform4fv(uniform(program, "uColour"), 1, glm::value_ptr(mesh.materialColour()));
  bool textured = false;
  if (!mesh.picture().empty()) {
    if (auto* ui = mesh.world().findSubsystem<ui::UiSystem>()) {
      if (auto picture = ui->pictures().find(mesh.picture())) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_.texture(picture).get());
        textured = true;
      }
    }
  }
  // Set for each mesh because uniforms persist between draws. A mesh without a picture, or whose
  // picture is not found, falls back to its plain colour.
  glUniform1i(uniform(program, "uUseTexture"), textured ? 1 : 0);
  const GpuMesh& gpu = meshes_[static_cast<std::size_t>(mesh.shape())];
  glBindVertexArray(gpu.array.get());
  glDrawArrays(GL_TRIANGLES, 0, gpu.count);
  ++counts_.meshes;
}

void Renderer::applyEffects(const Camera&, gfx::GlContext& context, float blurPixels, float saturation) {
  const GLuint* source = nullptr;
  GLuint sceneTexture = sceneTarget_.colour.get();
  source = &sceneTexture;
  // The full-frame triangle must replace each pixel, so neither the depth test nor blending may be
  // left on from the scene.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyArray_.get());
  GLuint blurred = 0;
  if (blurPixels > 0.0f) {
    // Blur at half size: cheaper, and the wider spread reads as a softer background.
    const gfx::FrameSize half{std::max(1, sceneTarget_.size.width / 2),
                              std::max(1, sceneTarget_.size.height / 2)};
    const GLuint program = programs_.blur.get();
    glUseProgram(program);
    glUniform1i(uniform(program, "uSource"), 0);
    // 8 blur pixels give a spread of 2; 1 pixel would give 0.25 and is raised to 0.35, while 40
    // would give 10 and is cut to 4.
    const float spread = std::clamp(blurPixels / 4.0f, 0.35f, 4.0f);  // taps are quarter-size texels
    GLuint input = *source;
    // Two rounds of horizontal and vertical passes widen the blur without more taps.
    for (int round = 0; round < 2; ++round) {
      for (int axis = 0; axis < 2; ++axis) {
        // Horizontal passes write target 0 and vertical ones target 1, each reading the result
        // before it. A pass thus never samples the texture it is drawing into, which GL leaves
        // undefined.
        RenderTarget& out = blurTargets_[axis];
        if (!out.ensure(half, false)) return;
        out.bind();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, input);
        // The step is in texture coordinates: a spread of 2 on a half width of 360 moves each tap
        // unit by 2 / 360 of the picture.
        glUniform2f(uniform(program, "uStep"), axis == 0 ? spread / static_cast<float>(half.width) : 0.0f,
                    axis == 1 ? spread / static_cast<float>(half.height) : 0.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        input = out.colour.get();
      }
    }
    blurred = input;
  }
  context.bindFrameTarget();
  const GLuint program = programs_.grade.get();
  glUseProgram(program);
  glUniform1i(uniform(program, "uSource"), 0);
  glUniform1f(uniform(program, "uSaturation"), saturation);
  // Behind a menu the pitch also darkens as it greys, so panels on top stand out.
  const float menuDepth = std::clamp((1.0f - saturation) + blurPixels / 12.0f, 0.0f, 1.0f);
  // A saturation of 0.4 with 3 blur pixels gives a depth of 0.6 + 0.25 = 0.85 and a brightness of
  // 0.66; the lowest is 0.6. With scaling alone the depth is 0 and the brightness stays 1.
  glUniform1f(uniform(program, "uBrightness"), 1.0f - 0.4f * menuDepth);
  glActiveTexture(GL_TEXTURE0);
  // Without blur the name is still 0, and the pass reads the scene texture directly.
  glBindTexture(GL_TEXTURE_2D, blurred ? blurred : *source);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace vandrel::engine::render
