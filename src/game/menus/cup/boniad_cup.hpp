#pragma once
// The cup panel: registering and verifying a phone number (the code comes by text message), the
// rules, the cup's date text and the way into the cup scene; in the cup scene's record menu, the
// start of a cup run and the cup board with the player's own row. The server client's cup
// answers call it (game/net/cup_client.cpp).

#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_list.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/net/answer_views.hpp"

namespace vandrel::game {

class ConnectionPanel;
class MainMenuHandler;
class RecMainMenuHandler;
class UILeaderboardElementHandler;
namespace net {
class NetHandler;
}

class BoniadCup : public Panel, public net::CupView {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using Text = engine::Handle<engine::ui::TextLabel>;
  static constexpr std::string_view kCupScene = net::kCupScene;
  static constexpr float kResendSeconds = 120.0f;
  static constexpr int kEntryBalls = 10;  // a cup run's cost

  // ---- fields, in declaration order
  ObjectRef Register, PhoneNumber, EnterCode, Enter, ImageRules;
  engine::Handle<engine::ui::TextInput> InputFieldPhonenumber, InputFieldverification;
  ObjectRef WrongCode;
  // Under the phone entry: why a number was not sent (it is not 11 digits).
  ObjectRef WrongNumber;
  engine::Handle<engine::ui::Button> ButtonResendcode;
  ObjectRef LeaderBoards, EnterCup;
  ObjectRef ImageEnter, ImageNotactive;
  Text CupDateText;
  Text Timer;
  std::string phonenumber;
  float time = kResendSeconds;
  bool StartTimer = false;
  engine::Template ElementPrefab;
  engine::Handle<engine::ui::ScrollList> BestList;
  float distance = 84.0f;
  engine::Handle<UILeaderboardElementHandler> PlayerRecord;
  bool LeaderBoardLoaded = false;
  engine::Handle<MainMenuHandler> menu;           // main canvas
  engine::Handle<MenuPages> stack;                // main canvas: the menu's layers
  engine::Handle<ConnectionPanel> connection;     // the canvas's loading panel
  engine::Handle<RecMainMenuHandler> recordMenu;  // the cup scene's record menu

  void onEnable() override;
  void onUpdate() override;
  void onBack() override { Close(); }

  // ---- buttons
  void ActivePanel(const ObjectRef& obj);
  void OpenRegister() { ActivePanel(Register); }
  void OpenPhoneNumber() { ActivePanel(PhoneNumber); }
  void OpenEnterCup() { ActivePanel(EnterCup); }
  void OpenLeaderBoards() { ActivePanel(LeaderBoards); }
  // From the board back to the way in: the entrance, or the cup scene's entry view.
  void OpenEnterFromBoard() { ActivePanel(inCupScene() ? EnterCup : Enter); }
  void OpenImageRules();
  void CloseImageRules();
  void OpenEnterCode();
  void ResendCode();
  void SendCode();
  void OpenCupScene();
  void StartBtn();
  void Close();

  // ---- called by the server client's answers
  void verificationConfirmed() override;
  void verificationError() override;
  void SetLeaderBoard() override;

  // The resend countdown as "mm:ss".
  static std::string timerText(float seconds);
  // The typed text with Persian and Arabic-Indic digits as ASCII ones.
  static std::string asciiDigits(const std::string& typed);

 private:
  net::NetHandler* client() const;
  bool inCupScene() const { return world().activeSceneName() == kCupScene; }
  void startResendTimer();
  void sendNumber(const std::string& typed);
};

// The cup panel of the canvas of the active scene, shown or not; nullptr without one.
BoniadCup* currentCupPanel(engine::World& world);

}  // namespace vandrel::game
