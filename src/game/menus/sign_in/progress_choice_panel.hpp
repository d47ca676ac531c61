#pragma once
// The progress choice "override_panel": the server's best level against the phone's, and which
// one stays. It takes the place of the layer that asked (the profile card) while it shows and
// gives it back when it goes, so one Back press closes one of them.

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/net/answer_views.hpp"

namespace vandrel::game {

class ProgressChoicePanel : public Panel, public net::ProgressChoiceView {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  engine::Handle<engine::ui::Button> ButtonUseServer, ButtonUsePhone, ButtonReturn;
  engine::Handle<engine::ui::TextLabel> server_best_level, phone_best_level;
  ObjectRef returnTo;  // the layer under it, hidden while it shows

  void show(int serverBestLevel, int phoneBestLevel) override;
  void UseServer();
  void UsePhone();
  void Return();
  void onBack() override { Return(); }

 private:
  void hide();
};

}  // namespace vandrel::game
