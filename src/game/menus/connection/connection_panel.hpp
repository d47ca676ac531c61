#pragma once
// The connection card "NoInternetPanel" (its message card is `panel_manager`) and the loading
// panel "VideoLoadingPanel" that waits for a server answer. The card follows reachability each
// time the canvas checks it; while it shows, a tap on the pitch kicks nothing.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/menus/connection/panel_manager.hpp"
#include "game/net/answer_views.hpp"

namespace vandrel::game {

class ConnectionPanel : public engine::Component, public net::ConnectionView {
 public:
  engine::Handle<engine::Object> NoInternetPanel, VideoLoadingPanel;

  // The message card on the connection panel, or nullptr.
  panel_manager* messages() const;
  bool shown() const;
  // The loading panel or the card is up.
  bool waiting() const;

  void check_connection();
  void CloseNoInternetPanel();
  // The no-internet message on the card; with `hideLoading`, the loading panel goes first.
  void showNoInternet(bool hideLoading);
  void showNoInternetMessage() { showNoInternet(true); }
  // What a server request answers while the build has no server client: the connection-problem
  // message (or the no-internet one), so no loading panel waits for an answer that never comes.
  void answerWithoutServerClient();
  void showLoading() override;
  void hideLoading() override;
  void showServerMessage(net::Message message) override;

 private:
  bool reachable() const;
};

}  // namespace vandrel::game
