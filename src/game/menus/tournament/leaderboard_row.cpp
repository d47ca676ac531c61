/*
 * Writes one board row into its labels. The numbers and the score pass through the Persian-digit
 * helper, while the display name is written as it came; a label whose handle is empty is skipped.
 */
#include "game/menus/tournament/leaderboard_row.hpp"

#include "base/numbers.hpp"

namespace vandrel::game {

namespace {
void write(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = base::persianDigits(text);
}
}  // namespace

void showAvatar(engine::Object* active, engine::Object* fallback, const std::string& avatar) {
  const bool chosen = !avatar.empty() && avatar != "Default";
  // Both pictures are set on each call, to opposite states, so a refilled row drops its earlier
  // choice.
  if (fallback) fallback->setActive(!chosen);
  if (active) active->setActive(chosen);
}

void UILeaderboardElementHandler::fill(const net::leaderbord& row) {
  write(Rank, std::to_string(row.rank));
  if (engine::ui::TextLabel* n = Name.get()) n->text = row.displayname;
  write(Ball, std::to_string(row.ball));
  write(Shegerd, std::to_string(row.taktik));
  write(Record, row.score);
  currentFriendId = row.id;
  showAvatar(ActiveAvatar.get(), DefultAvatar.get(), row.Avatar);
}

}  // namespace vandrel::game
