#pragma once
// The avatar catalogue's identifiers, in catalogue order: each a name followed by "-01". The
// owned-avatar list of the progress document names only these, and the game stores each as the
// key of that avatar's ownership, so the server refuses a list that names anything else.

#include <array>
#include <string_view>

namespace vandrel::protocol {

inline constexpr std::array<std::string_view, 30> kAvatarIds = {
    "Striker-01",  "Keeper-01",  "Captain-01", "Winger-01",  "Rostam-01",      "Arash-01",
    "Simorgh-01",  "Shahin-01",  "Oghab-01",   "Palang-01",  "Yuz-01",         "Babr-01",
    "Tondar-01",   "Toofan-01",  "Setareh-01", "Derafsh-01", "Kooh-01",        "Darya-01",
    "Referee-01",  "Coach-01",   "Fan-01",     "Drummer-01", "Legend-01",      "Rookie-01",
    "Champion-01", "Maestro-01", "Wall-01",    "Rocket-01",  "Golden Boot-01", "Phoenix-01"};

}  // namespace vandrel::protocol
