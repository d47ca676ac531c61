#pragma once
// Draws the local network's video while one is on the screen: the reward card first, then a short
// clip (a ball rolling across a pitch toward a goal), the seconds left, and the close control once
// the video may be skipped. The overlay canvas is a child of the "Ad" object, above every scene.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class AdVideoView : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using LabelRef = engine::Handle<engine::ui::TextLabel>;

  ObjectRef screen, rewardCard, clip, closeBtn;
  LabelRef rewardText, clipRewardText, countdown;
  engine::Handle<engine::ui::RectTransform> clipBall, played;
  float clipWidth = 600.0f;

  void onUpdate() override;
  // The close control.
  void Close();
};

// What a reward kind gives, as the video names it to the player.
std::string videoRewardName(const std::string& kind);

}  // namespace vandrel::game
