// The templates of the record course: a start strip (the ball's spot, the distance printed on the
// grass, the billboard with the leaders and a flag drawn per strip) and one template per section
// of record.json, a season map whose block colour and mover speeds are drawn when it is made.

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/physics/collider.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/world_text.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/record/record_dressing.hpp"
#include "game/record/record_map_generator.hpp"
#include "scenes/map_pieces.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/record/record_scene.hpp"
#include "scenes/season_look.hpp"

namespace vandrel::scenes {

using engine::Object;

namespace {

constexpr const char* kStripTemplate = "RecStrip";
constexpr glm::vec3 kBallStart{0.0f, 0.3f, 0.0f};
// Over the right-hand stand (which runs from 9.5 m out), a little before the goal line at 48 m.
constexpr glm::vec3 kBillboardAt{9.2f, 5.4f, 46.0f};
const glm::quat kLying = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));

std::string capitalised(const std::string& list) {
  std::string out;
  bool up = true;
  for (char c : list) {
    if (c == '_') {
      up = true;
      continue;
    }
    out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return out;
}

// The flags a strip may carry beside its start, one drawn per strip (RandomLevelGen).
void registerFlags(engine::World& world) {
  const glm::vec4 colours[] = {
      {0.95f, 0.78f, 0.20f, 1.0f}, {0.90f, 0.25f, 0.25f, 1.0f}, {0.30f, 0.60f, 0.95f, 1.0f}};
  for (int i = 0; i < 3; ++i)
    world.registerTemplate("RecFlag" + std::to_string(i), [colour = colours[i]](Object& root) {
      for (float side : {-1.0f, 1.0f}) {
        pieceMesh(root, "FlagPole", engine::MeshShape::Box, {side * 7.6f, 1.2f, 0.0f}, {0.08f, 2.4f, 0.08f},
                  {0.9f, 0.9f, 0.9f, 1.0f}, false);
        pieceMesh(root, "Flag", engine::MeshShape::Box, {side * 7.6f - side * 0.35f, 2.1f, 0.0f},
                  {0.7f, 0.45f, 0.04f}, colour, false);
      }
    });
}

void buildStrip(Object& root, bool cup) {
  Object& start = root.addChild("BallStartPos");
  start.transform().setLocalPosition(kBallStart);
  auto& strip = root.add<game::RecStaticHandler>();
  strip.BallStartPos = &start;

  // The distance of this start lies on the grass just ahead of the ball, with its shadow.
  engine::WorldTextSettings s;
  s.height = 1.6f;
  Object& shadow = root.addChild("StartNumberShadow");
  shadow.transform().setLocalPosition({0.10f, 0.04f, 2.07f});
  shadow.transform().setLocalRotation(kLying);
  s.colour = {0.0f, 0.08f, 0.02f, 0.6f};
  shadow.add<engine::WorldText>(s);
  Object& number = root.addChild("StartNumberText");
  number.transform().setLocalPosition({0.0f, 0.05f, 2.2f});
  number.transform().setLocalRotation(kLying);
  s.colour = {1.0f, 1.0f, 1.0f, 0.95f};
  strip.StartNumberText = &number.add<engine::WorldText>(s);
  // The shadow follows the number's text.
  struct ShadowText : engine::Component {
    engine::Handle<engine::WorldText> from, to;
    void onLateUpdate() override {
      engine::WorldText* f = from.get();
      engine::WorldText* t = to.get();
      if (f && t && t->text() != f->text()) t->setText(f->text());
    }
  };
  auto& follow = shadow.add<ShadowText>();
  follow.from = strip.StartNumberText;
  follow.to = shadow.get<engine::WorldText>();

  // The billboard stands over the right-hand stand near this section's goal, turned toward the
  // field: seen from the start and while dribbling up, out of the view by the time the camera
  // has followed a shot to the goal, so it never covers the goal.
  Object& board = root.addChild("Billboard");
  board.transform().setLocalPosition(kBillboardAt);
  board.transform().setLocalRotation(glm::angleAxis(glm::radians(-20.0f), glm::vec3(0, 1, 0)));
  pieceMesh(board, "BillboardFace", engine::MeshShape::Box, {0.0f, 0.0f, 0.0f}, {6.4f, 2.6f, 0.2f},
            {0.06f, 0.10f, 0.16f, 1.0f}, false);
  pieceMesh(board, "BillboardTrim", engine::MeshShape::Box, {0.0f, 1.35f, 0.0f}, {6.6f, 0.12f, 0.24f},
            {0.97f, 0.71f, 0.11f, 1.0f}, false);
  for (float side : {-1.0f, 1.0f})
    pieceMesh(board, "BillboardLeg", engine::MeshShape::Box, {side * 2.8f, -3.2f, 0.0f}, {0.2f, 3.8f, 0.2f},
              {0.35f, 0.38f, 0.42f, 1.0f}, false);
  const glm::quat facingCamera(1.0f, 0.0f, 0.0f, 0.0f);
  auto boardText = [&](const std::string& name, const std::string& text, float y, float height,
                       glm::vec4 colour) {
    Object& line = board.addChild(name);
    line.transform().setLocalPosition({0.0f, y, -0.12f});
    line.transform().setLocalRotation(facingCamera);
    engine::WorldTextSettings t;
    t.text = text;
    t.height = height;
    t.colour = colour;
    return &line.add<engine::WorldText>(t);
  };
  boardText("BillboardTitle", cup ? "برترین‌های جام" : "برترین‌های مسابقه",
            0.85f, 0.6f, {0.97f, 0.71f, 0.11f, 1.0f});
  auto& leaders = board.add<game::recbillbord>();
  const glm::vec4 places[] = {
      {1.0f, 1.0f, 1.0f, 1.0f}, {0.85f, 0.88f, 0.92f, 1.0f}, {0.85f, 0.70f, 0.50f, 1.0f}};
  engine::Handle<engine::WorldText>* ranks[] = {&leaders.rank1, &leaders.rank2, &leaders.rank3};
  for (int i = 0; i < 3; ++i)
    *ranks[i] = boardText("Rank" + std::to_string(i + 1), "", 0.15f - 0.55f * float(i), 0.45f, places[i]);

  Object& flags = root.addChild("Flags");
  flags.transform().setLocalPosition({0.0f, 0.0f, 1.0f});
  flags.add<game::RandomLevelGen>().map = {"RecFlag0", "RecFlag1", "RecFlag2"};
}

// The block colours of all seasons: each keeps away from the grass, the gold markers and the
// orange of the hazards, so any of them reads on the record course's pitch.
std::vector<glm::vec4> blockPalette() {
  std::vector<glm::vec4> out;
  for (int season = 1; season <= 8; ++season) out.push_back(seasonLook(season).block);
  return out;
}

void buildSection(engine::World& world, Object& root, const game::MapData& data) {
  // Chasing defenders of the record course run with RecAiHandler.
  game::MapData plain = data;
  std::vector<game::Opponent> chasers;
  std::erase_if(plain.opponents, [&](const game::Opponent& o) {
    if (o.kind != "chaser") return false;
    chasers.push_back(o);
    return true;
  });
  const SeasonLook& look = seasonLook(1);
  fillMap(world, root, plain, look);
  buildHazards(world, root, plain, look);
  for (const game::Opponent& o : chasers)
    world.instantiate(
        [&](Object& zone) {
          zone.add<engine::Collider>(engine::Collider::box(o.zone, true));
          auto& h = zone.add<game::RecAiHandler>();
          h.AiAgent = kDefenderTemplate;
          h.Speed = o.speed;
        },
        "ChaserZone", root.transform().position() + o.position, glm::quat(1, 0, 0, 0), &root);

  auto& colours = root.add<game::RecRandomColors>();
  colours.RanColor = blockPalette();
  auto& speeds = root.add<game::RecRandomTransform>();
  float moveLow = 1e9f, moveHigh = -1e9f, turnLow = 1e9f, turnHigh = -1e9f;
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    Object* child = root.child(i);
    if (!child->compareTag("Defence")) continue;
    auto* mover = child->get<game::play::ObstacleManager>();
    if (child->get<engine::MeshRenderer>() && (!mover || mover->ColorRange.empty()))
      colours.Objects.push_back(child);
    if (!mover) continue;
    if (mover->ActiveMove) {
      speeds.Moving.push_back(child);
      moveLow = std::min(moveLow, mover->MoveSpeed), moveHigh = std::max(moveHigh, mover->MoveSpeed);
    } else if (mover->ActiveRotate && !mover->ActiveLimitRotate) {
      speeds.Rotating.push_back(child);
      turnLow = std::min(turnLow, mover->RotateSpeed), turnHigh = std::max(turnHigh, mover->RotateSpeed);
    }
  }
  // Each drawn speed lies within the speeds the section's own movers were given.
  if (!speeds.Moving.empty()) speeds.minMoveSpeed = moveLow, speeds.maxMoveSpeed = moveHigh;
  if (!speeds.Rotating.empty()) speeds.minRotateSpeed = turnLow, speeds.maxRotateSpeed = turnHigh;
}

}  // namespace

std::string recordSectionTemplate(const std::string& list, std::size_t i) {
  return "Rec" + capitalised(list) + std::to_string(i);
}

void registerRecordTemplates(engine::World& world, const game::RecordCourseData& course) {
  registerMapTemplates(world, seasonLook(1));
  registerFlags(world);
  const bool cup = world.activeSceneName() == "RecordCup";
  world.registerTemplate(kStripTemplate, [cup](Object& root) { buildStrip(root, cup); });
  for (const auto& [list, sections] : course.lists)
    for (std::size_t i = 0; i < sections.size(); ++i)
      world.registerTemplate(recordSectionTemplate(list, i),
                             [&world, data = sections[i]](Object& root) { buildSection(world, root, data); });
}

}  // namespace vandrel::scenes
