#include "game/menus/news/news_panel.hpp"

#include <optional>
#include <string>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "base/settings.hpp"
#include "engine/core/world.hpp"
#include "platform/device_services.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
void setText(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = text;
}
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

void NewsPanel::OpenNewsPanel() {
  object().setActive(true);
  if (!world().services().prefs->getText("LinkUrl").empty()) setShown(LinkBtn, true);
}

void NewsPanel::openUrl() {
  // The link comes from the server: only web links over TLS and store links may open.
  auto& services = world().services();
  std::string url = services.prefs->getText("LinkUrl");
  if (auto allowed = platform::checkViewUri(url, services.settings->list("store.schemes")); !allowed.ok())
    platform::logWarning("menu", "news link refused: " + allowed.error());
  else
    services.device->openUri(url);
  CloseNewsPanel();
}

void NewsPanel::CloseNewsPanel() {
  object().setActive(false);
}

bool NewsPanel::shown() const {
  return object().activeInHierarchy();
}

void NewsPanel::takeStoredText() {
  auto& prefs = *world().services().prefs;
  if (!prefs.hasKey("newsTitle")) return;
  std::string title = prefs.getText("newsTitle"), body = prefs.getText("newsBody");
  if (!title.empty()) setText(NewsTitle, title);
  if (!body.empty()) setText(NewsBody, body);
}

void NewsPanel::showWhenNew() {
  auto& prefs = *world().services().prefs;
  if (!prefs.hasKey("LastNewsId") || !prefs.hasKey("NewsId")) {
    prefs.setText("LastNewsId", "0");
    prefs.setText("NewsId", "0");
    return;
  }
  std::optional<long long> last = engine::parseInteger(prefs.getText("LastNewsId"));
  std::optional<long long> latest = engine::parseInteger(prefs.getText("NewsId"));
  if (!last || !latest || *last >= *latest) return;
  object().setActive(true);
  setShown(LinkBtn, !prefs.getText("LinkUrl").empty());
  setText(NewsTitle, prefs.getText("newsTitle"));
  setText(NewsBody, prefs.getText("newsBody"));
  prefs.setText("LastNewsId", prefs.getText("NewsId"));
}

}  // namespace vandrel::game
