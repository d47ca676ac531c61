/*
 * Finds the view that should show an answer, in one of three ways: on the canvas object itself,
 * among its children, or by the panel's own name across the world. Nothing is cached, so each call
 * reflects the scene as it is then.
 */
#include "game/net/answer_views.hpp"

#include "engine/core/world.hpp"

namespace vandrel::game::net {
namespace {

engine::Object* canvas(engine::World& world) {
  return world.find("UICanvas");
}

template <typename View>
View* named(engine::World& world, std::string_view name) {
  // Several objects may share the name; those without the wanted view are passed over, and the
  // first that has it wins.
  for (engine::Object* o : world.findAllNamed(name, true))
    if (auto* v = o->get<View>()) return v;
  return nullptr;
}

}  // namespace

ConnectionView* connectionView(engine::World& world) {
  engine::Object* c = canvas(world);
  return c ? c->get<ConnectionView>() : nullptr;
}

ProgressChoiceView* progressChoiceView(engine::World& world) {
  return named<ProgressChoiceView>(world, "override_panel");
}

TournamentView* tournamentView(engine::World& world) {
  engine::Object* c = canvas(world);
  // The flag takes in inactive children, so a closed panel is found too.
  return c ? c->getInChildren<TournamentView>(true) : nullptr;
}

CupView* cupView(engine::World& world) {
  engine::Object* c = canvas(world);
  return c ? c->getInChildren<CupView>(true) : nullptr;
}

PrizeReportView* tournamentPrizeView(engine::World& world) {
  return named<PrizeReportView>(world, "tournamentGiftPanel");
}

PrizeReportView* cupPrizeView(engine::World& world) {
  return named<PrizeReportView>(world, "CupRewardReport");
}

SocialView* socialView(engine::World& world) {
  engine::Object* c = canvas(world);
  return c ? c->get<SocialView>() : nullptr;
}

BallsCounterView* ballsCounterView(engine::World& world) {
  engine::Object* c = canvas(world);
  return c ? c->get<BallsCounterView>() : nullptr;
}

}  // namespace vandrel::game::net
