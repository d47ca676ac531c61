// The canvas's operation names that belong to a panel family, one line each: the name that
// buttons, scripts and other parts call, the family's controller and its operation. A family that
// is not on this canvas makes the call do nothing.

#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/news/news_panel.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/tutorial/tutorial_pages.hpp"

namespace vandrel::game {

// clang-format off
void MainMenuHandler::BallsCounterSet()            { forward(&Hud::BallsCounterSet); }
// The class in the member pointer picks the controller that forward looks up in the registry. An
// operation that a controller merely inherits would therefore be looked up under its base class.
void MainMenuHandler::hideInGameSpecial()          { forward(&Hud::hideInGameSpecial); }
// The popup closes through Hud's own timer, so a caller need not follow up with GoalBallUiOff.
void MainMenuHandler::GoalBallUiOn()               { forward(&Hud::GoalBallUiOn); }
void MainMenuHandler::GoalBallUiOff()              { forward(&Hud::GoalBallUiOff); }
void MainMenuHandler::MedalRewardClaimBtn()        { forward(&Hud::MedalRewardClaimBtn); }
// Waits three seconds before the level check that PlayNewBall makes at once.
void MainMenuHandler::PlayNewBallCall()            { forward(&Hud::PlayNewBallCall); }
void MainMenuHandler::PlayNewBall()                { forward(&Hud::PlayNewBall); }
void MainMenuHandler::PlayNewBallOff()             { forward(&Hud::PlayNewBallOff); }
void MainMenuHandler::PlayMedalClaimAnim()         { forward(&Hud::PlayMedalClaimAnim); }
void MainMenuHandler::PlayMedalClaimAnimOff()      { forward(&Hud::PlayMedalClaimAnimOff); }
// Has no effect in the "Bonus" scene, where HomePage returns before it writes anything.
void MainMenuHandler::setinfo()                    { forward(&HomePage::setinfo); }
// The argument is ignored: the number shown comes from the stored BallChest, which is why onStart
// can pass 0.
void MainMenuHandler::SetChest(int /*goal*/)       { forward(&HomePage::SetChest); }
void MainMenuHandler::gift_req()                   { forward(&HomePage::gift_req); }
void MainMenuHandler::OpenNewsPanel()              { forward(&NewsPanel::OpenNewsPanel); }
void MainMenuHandler::openUrl()                    { forward(&NewsPanel::openUrl); }
// closeMenuInPlace calls this whether or not the news panel is open.
void MainMenuHandler::CloseNewsPanel()             { forward(&NewsPanel::CloseNewsPanel); }
// Outside the bonus level, onStart repeats this call every two seconds for as long as its timer
// runs.
void MainMenuHandler::check_connection()           { forward(&ConnectionPanel::check_connection); }
void MainMenuHandler::CloseNoInternetPanel()       { forward(&ConnectionPanel::CloseNoInternetPanel); }
void MainMenuHandler::showNoInternetMessage()      { forward(&ConnectionPanel::showNoInternetMessage); }
void MainMenuHandler::answerWithoutServerClient()  { forward(&ConnectionPanel::answerWithoutServerClient); }
// Openers with a condition or a mark of their own, such as OpenSeasonsMenuPanel and
// OpenBallsPanel, are written out in main_menu_handler.cpp instead.
void MainMenuHandler::OpenSettingPanel()           { forward(&MenuOpeners::OpenSettingPanel); }
void MainMenuHandler::OpenProfileComingsoonPanel() { forward(&MenuOpeners::OpenProfileComingsoonPanel); }
void MainMenuHandler::OpenTotalAvatar()            { forward(&MenuOpeners::OpenTotalAvatar); }
void MainMenuHandler::OpenFreeBallPanel()          { forward(&MenuOpeners::OpenFreeBallPanel); }
void MainMenuHandler::OpenTotalProfilePanel()      { forward(&MenuOpeners::OpenTotalProfilePanel); }
void MainMenuHandler::OpenTournamentPanel()        { forward(&MenuOpeners::OpenTournamentPanel); }
void MainMenuHandler::OpenShopPanel()              { forward(&MenuOpeners::OpenShopPanel); }
void MainMenuHandler::OpenChallengePanel()         { forward(&MenuOpeners::OpenChallengePanel); }
// The parameter hides the member template panel<T>() in this body only; forward still uses the
// template. The object travels through forward by reference, without a copy.
void MainMenuHandler::CloseSubPanel(engine::Object& panel) { forward(&MenuPages::close, panel, MenuPages::Sound::Tap); }
void MainMenuHandler::TutorialPanelsOpen()         { forward(&TutorialPages::TutorialPanelsOpen); }
void MainMenuHandler::TutorialPanelContinueBtn()   { forward(&TutorialPages::TutorialPanelContinueBtn); }
void MainMenuHandler::TutorialCloseBtn()           { forward(&TutorialPages::TutorialCloseBtn); }
void MainMenuHandler::setTutorialCounter(int c)    { forward(&TutorialPages::setTutorialCounter, c); }
// clang-format on

engine::Object* MainMenuHandler::shootTouchObject() const {
  // forward returns nothing, so an operation with a result looks its controller up itself. A
  // missing Hud and an empty ShootTouch handle both give nullptr.
  Hud* h = panel<Hud>();
  return h ? h->ShootTouch.get() : nullptr;
}

panel_manager* MainMenuHandler::messages() const {
  // As above, a canvas without a connection panel gives nullptr, so callers have to test the
  // result.
  ConnectionPanel* c = panel<ConnectionPanel>();
  return c ? c->messages() : nullptr;
}

}  // namespace vandrel::game
