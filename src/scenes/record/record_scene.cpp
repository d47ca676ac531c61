/*
 * Builds the record scene from the course data, or a notice scene when the data failed to load.
 * Templates are registered first, then the ball, camera, canvas and map generator are made in that
 * order. The ball's controller ties them together: the later steps fill in its camera, win-effect
 * spot and generator, and the generator in turn holds the ball's object.
 */
#include "scenes/record/record_scene.hpp"

#include "base/log.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/trail.hpp"
#include "game/record/rec_football_handler.hpp"
#include "game/record/record_map_generator.hpp"
#include "game/sounds/game_clips.hpp"
#include "scenes/coming_soon_scene.hpp"
#include "scenes/menus/record_menu/record_menu_builder.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/season_look.hpp"

namespace vandrel::scenes {

using engine::Object;

namespace {

constexpr glm::vec3 kFirstSpot{0.0f, 0.3f, 0.0f};

// The course file is read once per run: every restart of a run builds the scene again.
const Result<game::RecordCourseData>& course() {
  // A failed load is kept as well, so a restart shows the notice again without rereading the file.
  static const Result<game::RecordCourseData> data = game::loadRecordCourse(game::recordCourseFile());
  return data;
}

// The ball stays outside the world until its controller is filled in. Adopting it moves only the
// owning pointer, so the returned reference still points at the same controller.
game::RecFootballHandler& buildRecordBall(engine::World& world, const game::RecordCourseData& course) {
  const game::BallValues& values = course.ball;
  auto ball = ballBody(world, values);
  ball->transform().setPosition(kFirstSpot);

  auto& h = ball->add<game::RecFootballHandler>();
  h.ShootForceStart = h.ShootForce = course.kick.shootForce;
  h.UpForceStart = h.UpForce = course.kick.upForce;
  h.FinalForce = course.kick.finalForce;
  h.FinalUpForce = course.kick.finalUpForce;
  h.DefaultTimer = 1.5f;
  h.MedalTimer = 1.0f;
  // The skin is 2% larger than the ball's radius, so it encloses a sphere of that radius.
  h.Ball.push_back(ballSkinTemplate(ballSkinColour(0), values.radius * 1.02f));
  giveBallEffects(h);
  h.Trail = [](Object& root) {
    root.add<engine::Trail>(engine::TrailSettings{0.4f, 0.35f, 0.0f, glm::vec4(1.0f)});
  };
  world.adopt(std::move(ball));
  return h;
}

void buildGenerator(engine::World& world, const game::RecordCourseData& data,
                    game::RecFootballHandler& ball) {
  Object& o = world.create("MapGenerator");
  auto& g = o.add<game::RecordMapGenerator>();
  g.SoccerBall = &ball.object();
  g.Offset = data.offset;
  // Must equal the name registerRecordTemplates gives the start strip.
  g.StaticMapPart = "RecStrip";
  // In the order of record.json's lists (game::kRecordLists).
  std::vector<std::string>* lists[] = {&g.LevelStarter, &g.LevelEasy,     &g.LevelMedium,
                                       &g.LevelHard,    &g.LevelVeryHard, &g.LevelFinalLoop};
  // Lists pair up by position, and any beyond the sixth are ignored. Section 3 of a second list
  // named "medium" puts "RecMedium3" into LevelEasy, so the order matters, not the name.
  for (std::size_t l = 0; l < data.lists.size() && l < std::size(lists); ++l)
    for (std::size_t i = 0; i < data.lists[l].second.size(); ++i)
      lists[l]->push_back(recordSectionTemplate(data.lists[l].first, i));
  ball.MapGenerator = &o;
}

}  // namespace

void buildRecordScene(engine::World& world, const game::RecordCourseData& data) {
  registerRecordTemplates(world, data);
  game::RecFootballHandler& ball = buildRecordBall(world, data);
  buildCameraAndLight(world, kFirstSpot);
  Object* camera = world.find("Main Camera");
  ball.camera = camera;
  // Looked up by path, so this has to follow buildCameraAndLight.
  ball.WinParticlePos = world.find("Main Camera/WinParticlePos");
  if (camera)
    if (auto* c = camera->get<engine::Camera>()) c->setClearColour(seasonLook(1).sky);
  buildRecordCanvas(world, ball);
  buildGenerator(world, data, ball);
}

void buildRecordScene(engine::World& world) {
  const auto& data = course();
  if (!data.ok()) {
    base::logError("levels", data.error());
    buildUnavailableScene(world, "حالت رکورد", "پرونده‌ی مسیر رکورد خراب است");
    return;
  }
  buildRecordScene(world, data.value());
}

}  // namespace vandrel::scenes
