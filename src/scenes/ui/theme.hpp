#pragma once
// The look every canvas of the game shares: its palette, corner radii, type sizes, spacing and
// the sizes of its cards and buttons, in units of the 720 x 1280 reference canvas. Builders name
// these instead of writing numbers, so a new panel looks like the others and a change of look is
// made here once.

#include <glm/glm.hpp>

namespace vandrel::scenes::theme {

namespace palette {
inline constexpr glm::vec4 kPitch{0.09f, 0.42f, 0.20f, 1.0f};
inline constexpr glm::vec4 kPanel{0.06f, 0.10f, 0.16f, 1.0f};
inline constexpr glm::vec4 kCard{0.09f, 0.15f, 0.24f, 1.0f};
// A part raised on a card: rows, cells, avatar frames.
inline constexpr glm::vec4 kRaised{0.13f, 0.20f, 0.31f, 1.0f};
inline constexpr glm::vec4 kRaisedHigh{0.16f, 0.24f, 0.36f, 1.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 kLock{0.0f, 0.0f, 0.0f, 0.62f};
inline constexpr glm::vec4 kHudBar{0.04f, 0.07f, 0.12f, 0.78f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.35f};  // a pill behind a count over the pitch
inline constexpr glm::vec4 kGold{0.97f, 0.71f, 0.11f, 1.0f};
inline constexpr glm::vec4 kQuiet{0.30f, 0.36f, 0.45f, 1.0f};     // buttons that are not the way on
inline constexpr glm::vec4 kGood{0.36f, 0.78f, 0.42f, 1.0f};      // a gain: the video that pays more
inline constexpr glm::vec4 kGoodDeep{0.20f, 0.55f, 0.32f, 1.0f};  // a reward already taken
inline constexpr glm::vec4 kVideo{0.20f, 0.62f, 0.36f, 1.0f};     // a way in paid by a video
inline constexpr glm::vec4 kSilver{0.85f, 0.88f, 0.92f, 1.0f};    // second place
inline constexpr glm::vec4 kBronze{0.85f, 0.62f, 0.38f, 1.0f};    // third place
inline constexpr glm::vec4 kRed{0.88f, 0.20f, 0.22f, 1.0f};
inline constexpr glm::vec4 kWarning{1.0f, 0.42f, 0.36f, 1.0f};
inline constexpr glm::vec4 kField{0.95f, 0.95f, 0.97f, 1.0f};  // text entries
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kDarkText{0.08f, 0.08f, 0.10f, 1.0f};
inline constexpr glm::vec4 kNote{0.75f, 0.8f, 0.88f, 1.0f};
inline constexpr glm::vec4 kHint{0.55f, 0.58f, 0.62f, 1.0f};        // a hint inside an entry
inline constexpr glm::vec4 kMuted{0.7f, 0.74f, 0.8f, 1.0f};         // a caption on a quiet button
inline constexpr glm::vec4 kAvatarBack{0.55f, 0.62f, 0.72f, 1.0f};  // the avatar shown while none is chosen
inline constexpr glm::vec4 kAvatarFace{0.9f, 0.92f, 0.95f, 1.0f};
inline constexpr glm::vec4 kChest{0.55f, 0.34f, 0.16f, 1.0f};
inline constexpr glm::vec4 kChestFuller{0.75f, 0.5f, 0.2f, 1.0f};
inline constexpr glm::vec4 kBall{0.96f, 0.96f, 0.96f, 1.0f};  // the white ball on buttons and bars
inline constexpr glm::vec4 kBallPatch{0.1f, 0.1f, 0.12f, 1.0f};
inline constexpr glm::vec4 kTrack{0.03f, 0.06f, 0.1f, 1.0f};  // the season bar's track
inline constexpr glm::vec4 kSlot{0.25f, 0.3f, 0.38f, 1.0f};   // a mark still to come on it
}  // namespace palette

// Soft corners read as buttons and cards on a phone; square ones as bare rectangles.
namespace radius {
inline constexpr float kButton = 24.0f;
inline constexpr float kCard = 28.0f;
inline constexpr float kPopup = 30.0f;
inline constexpr float kCell = 22.0f;
inline constexpr float kRow = 18.0f;
inline constexpr float kPill = 1.0e4f;  // ends fully round: half the height (ui_kit::roundedBox)
}  // namespace radius

namespace type {
inline constexpr float kHero = 96.0f;   // the game's name
inline constexpr float kTitle = 52.0f;  // a card's title
inline constexpr float kHeading = 44.0f;
inline constexpr float kBody = 36.0f;
inline constexpr float kNote = 34.0f;
inline constexpr float kSmall = 28.0f;
inline constexpr float kCaptionOfHeight = 0.42f;  // a button's caption, of its height
}  // namespace type

namespace space {
inline constexpr float kGap = 20.0f;            // between items of a row, a column or a grid
inline constexpr float kEdge = 30.0f;           // from a card's edge to its content
inline constexpr float kTitleTop = 70.0f;       // a card's title centre below its top edge
inline constexpr float kContentTop = 150.0f;    // the first item below a card's top edge
inline constexpr float kActionsBottom = 85.0f;  // a card's buttons: their lower edge above its own
}  // namespace space

namespace size {
inline constexpr glm::vec2 kCard{640.0f, 980.0f};    // a full-screen card
inline constexpr glm::vec2 kDialog{600.0f, 480.0f};  // a question with two answers
inline constexpr glm::vec2 kNotice{600.0f, 520.0f};  // a message with its Ok
inline constexpr glm::vec2 kTitle{600.0f, 80.0f};
inline constexpr glm::vec2 kButton{300.0f, 96.0f};
inline constexpr glm::vec2 kSmallButton{240.0f, 92.0f};
inline constexpr glm::vec2 kPairButton{220.0f, 96.0f};  // one of two side by side
inline constexpr glm::vec2 kMenuButton{300.0f, 84.0f};
}  // namespace size

}  // namespace vandrel::scenes::theme
