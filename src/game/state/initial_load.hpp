#pragma once
// The start-up sequence: creates the persistent "gamemanager" object, repairs and checks the
// stored player state, brings it up to date with the build, decides the country, checks the
// published version, and loads the season at which the player stands.

#include <functional>
#include <optional>

#include "base/datetime.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/text_label.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

class gamemanager;

class InitialLoad : public engine::Component {
 public:
  enum class MarketPlace { Bazaar = 0, Myket = 1, IranApps = 2, Google = 3, Bazik = 4 };

  engine::Handle<engine::Object> CanvasLocation;
  engine::Handle<engine::Object> NoInternet;
  engine::Handle<engine::Object> errorpanel;
  engine::Handle<engine::ui::TextLabel> username;
  MarketPlace Market = MarketPlace::Bazaar;
  int FirstBalls = 0;
  int RewardBalls = 0;
  float SceneLoadTimer = 1.0f;
  engine::Handle<engine::Object> UpdatePanel;
  engine::Handle<engine::Object> DontUpdateBtn;
  int _maxSeason = 0;
  int SeasonScene = 1;
  std::optional<base::LocalDateTime> endtime;
  // Puts the server client on the new "gamemanager", before anything else reaches it. The
  // start-up scene hands it in, so the stored state never includes the client.
  std::function<void(engine::Object& gamemanager)> addServerClient;

  void onStart() override;

  void FinishUnixTimeStampToDateTime();
  void CheckChallengeEnd();
  void Detect();
  void LoadSceneDaily();
  void ContinueLoad();
  void UpdateBtn();
  void CancelUpdateBtn();
  void reload();

  // True once the sequence stopped on the error panel.
  bool stoppedOnTagMismatch() const { return stoppedOnTagMismatch_; }

 private:
  // The start-up sequence; onStart runs it inside one store transaction.
  void startUp();
  gamemanager& ensureGamemanager();
  Prefs prefs() const;
  bool googlePlay() const;
  std::int32_t integrityOffset() const;
  base::LocalDateTime nowLocal() const;
  // A stored end time (Unix seconds as decimal text) in local time. `present` tells whether the
  // key exists; a text that does not parse, or a time the local calendar cannot hold, gives
  // nothing, and the end counts as passed.
  std::optional<base::LocalDateTime> storedDeadline(const Key<std::string>& key, bool& present) const;

  bool stoppedOnTagMismatch_ = false;
};

}  // namespace vandrel::game
