#pragma once
// The sign-in family: the persistent "SigninDialog" (the address dialog of the desktop's sign-in
// on a canvas above every scene, and the silent sign-in of the run's start), and the sign-in
// parts of the profile card: the sign-in button "ButtonSignin" with its "SignInDone" mark (sign
// out, and the progress choice "ProgressChoiceBtn"), and the choice panel "override_panel".

namespace vandrel::engine {
class Object;
class World;
}  // namespace vandrel::engine

namespace vandrel::game {
class MainMenuHandler;
}

namespace vandrel::scenes {

// Over the scenes, under the video ads.
inline constexpr int kSigninDialogSortOrder = 880;

// Makes the object once per world and returns it.
engine::Object& ensureSigninDialog(engine::World& world);

// Into the profile card (the stand-ins' "TotalProfilePanel"); the choice panel goes on the menu
// panel after it, so it draws over the card.
void buildSignInParts(engine::Object& menuPanel, game::MainMenuHandler& menu);

}  // namespace vandrel::scenes
