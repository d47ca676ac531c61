/*
 * Gives a fixed set of existing accounts a saved progress record. Each row's invite code is looked
 * up, and its figures are written twice, as the JSON document and as separate fields of the same
 * upload, before saveProgress gets both. The accounts have to exist first; a code without one is
 * skipped.
 */
#include "server/admin/seed_players.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "server/auth/tokens.hpp"
#include "server/store/repository.hpp"

namespace vandrel::server {

void seedPlayersToMeet(Repository& store, std::int64_t now) {
  struct Record {
    const char* inviteCode;
    int bestLevel, zelvo, brantok, tricky, goalerRage;
    const char* avatar;
  };
  static const Record kRecords[] = {
      {"SEED0001", 46, 5, 3, 2, 1, "Captain-01"}, {"SEED0002", 31, 3, 2, 1, 0, "Default"},
      {"SEED0003", 22, 2, 1, 1, 0, "Simorgh-01"}, {"SEED0004", 12, 1, 0, 1, 0, "Default"},
      {"SEED0005", 7, 0, 1, 0, 0, "Default"},
  };
  for (const Record& r : kRecords) {
    auto id = store.findAccount(r.inviteCode);
    if (!id) continue;
    auto account = store.account(*id, std::nullopt);
    if (!account || account->progressDocument) continue;  // seeded before, or played since
    nlohmann::json doc = {{"BestLevel", r.bestLevel},        {"ZelvoMedal", r.zelvo},
                          {"BrantokMedal", r.brantok},       {"TrickyKick", r.tricky},
                          {"GoalerRageMedal", r.goalerRage}, {"AvatarName", r.avatar}};
    ProgressUpload upload;
    upload.document = doc.dump();
    // The digest is taken over the exact text that is uploaded, so it has to follow dump().
    upload.digest = sha256(upload.document);
    upload.figures.bestLevel = r.bestLevel;
    // Default stays in the document but leaves activeAvatar unset.
    if (std::string(r.avatar) != "Default") upload.figures.activeAvatar = r.avatar;
    upload.figures.medalZelvo = r.zelvo;
    upload.figures.medalBrantok = r.brantok;
    upload.figures.medalTricky = r.tricky;
    upload.figures.medalGoalerRage = r.goalerRage;
    upload.now = now;
    store.saveProgress(*id, upload, HistoryPolicy{});
  }
}

}  // namespace vandrel::server
