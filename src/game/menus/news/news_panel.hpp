#pragma once
// The news panel "newspanel": the server's latest news, shown once for each newer "NewsId", with
// a link button when the news carries a link ("LinkUrl").

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class NewsPanel : public engine::Component {
 public:
  engine::Handle<engine::ui::TextLabel> NewsTitle, NewsBody;
  engine::Handle<engine::Object> LinkBtn;

  void OpenNewsPanel();
  void openUrl();
  void CloseNewsPanel();
  bool shown() const;
  // The stored news texts, at scene start.
  void takeStoredText();
  // Opens the panel when the stored "NewsId" is newer than the last one shown (the canvas asks
  // every frame; an id that is not a decimal number is never shown).
  void showWhenNew();
};

}  // namespace vandrel::game
