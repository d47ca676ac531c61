#!/usr/bin/env python3
"""Writes assets/levels/record.json: the section lists of the record course.

A record section is a map of the season format (docs/levels-format.md) and the course draws its
sections from six lists as a run goes on: starter (the first two sections), easy, medium, hard,
very hard and the final loop, which the game fills with every medium, hard and very hard section.
The sections are taken from the season maps, by how hard the bot finds them (docs/levels.md):
the first season for the starter and easy lists, seasons 2 to 4 for medium, 4 to 6 for hard and
6 to 8 for very hard. Tutorial volumes are left out: the record course has no tutorial. Check the
sections with `level_check --record` after any change.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = ROOT / "assets" / "levels"

# (season, map) of every section, list by list. The starter list's first three entries open a
# run; the section after them is drawn from the rest.
LISTS = {
    "starter": [(1, 0), (1, 1), (1, 2), (1, 4), (1, 5)],
    "easy": [(1, 3), (1, 6), (1, 7), (1, 8), (1, 9), (2, 0), (2, 2)],
    "medium": [(2, 4), (2, 6), (2, 8), (2, 9), (3, 0), (3, 2), (3, 4), (3, 5), (3, 7), (4, 0), (4, 2), (4, 4)],
    "hard": [(4, 6), (4, 8), (4, 9), (5, 0), (5, 2), (5, 3), (5, 5), (5, 6), (5, 9), (6, 0), (6, 1), (6, 4)],
    "very_hard": [(6, 7), (6, 9), (7, 2), (7, 4), (8, 2), (8, 6)],
    "final_loop": [],
}


def main():
    seasons = {s: json.loads((LEVELS / f"season{s}.json").read_text()) for s in range(1, 9)}
    first = seasons[1]
    out = {"offset": first["map_spacing"], "kick": first["kick"], "ball": first["ball"], "lists": {}}
    for name, picks in LISTS.items():
        sections = []
        for season, index in picks:
            section = dict(seasons[season]["maps"][index])
            section.pop("tutorials", None)
            sections.append(section)
        out["lists"][name] = sections
    (LEVELS / "record.json").write_text(json.dumps(out, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
