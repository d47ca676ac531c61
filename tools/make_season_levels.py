#!/usr/bin/env python3
"""Writes assets/levels/season1.json .. season8.json: the ten maps of every season.

Every map has the same pitch (56 m long, 14 m wide, goal line 48 m ahead of the start); what
changes along the seasons is the number and spread of the defenders and obstacles. The layout is
drawn from a fixed seed, so running the tool again gives the same files. Edit the files by hand
afterwards if a map needs a special touch; the format is in docs/levels-format.md.
"""
import json
import pathlib
import random

SEASONS = 8
MAPS = 10
HALF_WIDTH = 7.0
GOAL_LINE = 48.0


def box(center, size):
    return {"center": [round(c, 2) for c in center], "size": [round(s, 2) for s in size]}


def make_map(season, index, rng):
    level = (season - 1) * MAPS + index
    m = {
        "start": [0.0, 0.3, 0.0],
        "field": box((0, -0.5, 24), (2 * HALF_WIDTH, 1, 56)),
        "finish": box((0, 1, 42), (2 * HALF_WIDTH, 2, 8)),
        "goal": box((0, 1.2, GOAL_LINE + 1.5), (12, 2.4, 3)),
        "edges": [box((6.25, 0.5, 20), (1.5, 1, 40)), box((-6.25, 0.5, 20), (1.5, 1, 40))],
        "distance_medals": [box((0, 1, 39.5), (2 * HALF_WIDTH, 2, 3))],
        "uprights": {"center": [0.0, 0.0, GOAL_LINE], "width": 12.0, "height": 2.6},
        "defence": [],
        "opponents": [],
        "obstacles": [],
    }
    if level == 0:
        # The first map teaches the tap: no one in the way.
        m["tutorials"] = [box((0, 1, 6), (2 * HALF_WIDTH, 2, 2))]
        return m
    count = min(7, 1 + level // 6)
    rows = sorted(rng.sample(range(10, 36, 3), min(count, 9)))
    for z in rows:
        x = rng.uniform(-4.5, 4.5)
        m["defence"].append(box((x, 0.9, z), (1.6, 1.8, 0.8)))
    if level >= 3:
        m["opponents"].append({"kind": "keeper", "position": [0.0, 0.0, GOAL_LINE - 0.7]})
    for z in rows[: max(0, count - 3)]:
        m["opponents"].append({"kind": "defender", "position": [round(rng.uniform(-4, 4), 2), 0.0, z + 1.5]})
    if season >= 2 and index % 3 == 1:
        side = rng.choice((-1, 1))
        m["obstacles"].append({"kind": "wall", **box((side * 6.5, 0.6, rng.uniform(14, 30)), (1, 1.2, 6))})
    if season >= 3 and index % 4 == 2:
        # A brick wall at one side of the way into the final-kick zone, never across the middle.
        x = rng.uniform(-3, 3)
        x += 2.0 if x >= 0 else -2.0
        m["obstacles"].append({"kind": "brick", **box((x, 0.5, 37), (2, 1, 0.5))})
    return m


def main():
    out_dir = pathlib.Path(__file__).resolve().parent.parent / "assets" / "levels"
    out_dir.mkdir(parents=True, exist_ok=True)
    for season in range(1, SEASONS + 1):
        rng = random.Random(7000 + season)
        doc = {
            "season": season,
            "map_spacing": 60.0,
            "kick": {"shoot_force": 22.0, "up_force": 90.0, "final_force": 40.0, "final_up_force": 250.0},
            "ball": {"mass": 1.0, "drag": 0.5, "radius": 0.3, "bounciness": 0.3},
            "maps": [make_map(season, i, rng) for i in range(MAPS)],
        }
        (out_dir / f"season{season}.json").write_text(json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    main()
