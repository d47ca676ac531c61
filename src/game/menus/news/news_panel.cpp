/*
 * Shows the news held in Prefs and records there which id was shown last. The labels are filled by
 * takeStoredText or by showWhenNew, which also opens the panel for a higher id, and openUrl passes
 * the link to the device only if checkViewUri accepts it.
 */
#include "game/menus/news/news_panel.hpp"

#include <optional>
#include <string>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "base/settings.hpp"
#include "engine/core/world.hpp"
#include "game/state/prefs.hpp"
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
  if (!Prefs(world()).get(keys::LinkUrl).empty()) setShown(LinkBtn, true);
}

void NewsPanel::openUrl() {
  // The link comes from the server: only web links over TLS and store links may open.
  auto& services = world().services();
  std::string url = Prefs(world()).get(keys::LinkUrl);
  if (auto allowed = platform::checkViewUri(url, services.settings->list("store.schemes")); !allowed.ok())
    base::logWarning("menu", "news link refused: " + allowed.error());
  else
    services.device->openUri(url);
  // The panel closes whether the link was opened or refused.
  CloseNewsPanel();
}

void NewsPanel::CloseNewsPanel() {
  object().setActive(false);
}

bool NewsPanel::shown() const {
  return object().activeInHierarchy();
}

void NewsPanel::takeStoredText() {
  Prefs prefs(world());
  if (!prefs.has(keys::newsTitle)) return;
  std::string title = prefs.get(keys::newsTitle), body = prefs.get(keys::newsBody);
  // An empty stored text leaves the label with what it already shows.
  if (!title.empty()) setText(NewsTitle, title);
  if (!body.empty()) setText(NewsBody, body);
}

void NewsPanel::showWhenNew() {
  Prefs prefs(world());
  // If either id is missing, both start at "0"; equal ids show nothing, so the panel waits for a
  // larger NewsId.
  if (!prefs.has(keys::LastNewsId) || !prefs.has(keys::NewsId)) {
    prefs.set(keys::LastNewsId, "0");
    prefs.set(keys::NewsId, "0");
    return;
  }
  // Compared as numbers, since as text "10" would sort before "9".
  std::optional<long long> last = base::parseInteger(prefs.get(keys::LastNewsId));
  std::optional<long long> latest = base::parseInteger(prefs.get(keys::NewsId));
  if (!last || !latest || *last >= *latest) return;
  object().setActive(true);
  setShown(LinkBtn, !prefs.get(keys::LinkUrl).empty());
  setText(NewsTitle, prefs.get(keys::newsTitle));
  setText(NewsBody, prefs.get(keys::newsBody));
  // Marks this news as shown; otherwise the next frame's call would open the panel again after the
  // player closed it.
  prefs.set(keys::LastNewsId, prefs.get(keys::NewsId));
}

}  // namespace vandrel::game
