#!/usr/bin/env python3
"""Writes assets/levels/season1.json .. season8.json: the ten maps of every season.

Every map has the same pitch (56 m long, 14 m wide, goal line 48 m ahead of the start); what
changes is what stands on it. Season 1 teaches one idea per map (a block, a standing defender, a
glass box, the keeper, a sliding block, a chasing defender); later seasons combine them, with
more pieces, faster movers and chasers, and glass that shatters less often. The layout is drawn
from a fixed seed, so running the tool again gives the same files. The format is in
docs/levels-format.md; check the maps with tools/level_check after any change.
"""
import json
import pathlib
import random
import sys

SEASONS = 8
MAPS = 10
HALF_WIDTH = 7.0
GOAL_LINE = 48.0
ZONE_START = 43.0
MEDAL_DEPTH = 1.0
ROWS = [10, 13, 16, 19, 22, 31, 34]  # where pieces may stand, clear of the glass row and the final-kick zone
GLASS_ROW = 26.5
GAP = 2.4  # the opening in a glass row, filled by its box
FREE_GAP = {2: 3.2, 3: 2.9, 4: 2.6, 5: 2.3, 6: 2.0, 7: 1.8, 8: 1.6}  # the free opening beside it
# The maps of each season that close the field with a row of blocks whose only opening holds a
# glass box, and how likely the box shatters. Such a row lets the ball through at the box's chance
# per attempt, so these rows set most of a season's difficulty; the other pieces can be gone round.
GLASS_ROWS = {
    2: {1: "high", 3: "high", 5: "high", 7: "high", 9: "high"},
    3: {1: "high", 3: "high", 6: "high", 8: "high", 9: "normal"},
    4: {1: "high", 3: "high", 5: "high", 7: "high", 8: "normal", 9: "normal"},
    5: {1: "high", 2: "high", 3: "normal", 4: "high", 5: "high", 6: "normal", 7: "high", 8: "high", 9: "normal"},
    6: {1: "high", 2: "high", 3: "normal", 4: "high", 6: "normal", 7: "high", 8: "normal", 9: "low"},
    7: {1: "high", 2: "normal", 3: "high", 4: "normal", 5: "high", 6: "low", 8: "normal", 9: "low"},
    8: {1: "normal", 2: "high", 3: "low", 4: "normal", 5: "high", 6: "low", 7: "normal", 8: "normal", 9: "low"},
}


def box(center, size):
    return {"center": [round(c, 2) for c in center], "size": [round(s, 2) for s in size]}


def pos(x, y, z):
    return [round(x, 2), round(y, 2), round(z, 2)]


def block(x, z):
    return {"kind": "block", **box((x, 0.9, z), (1.6, 1.8, 0.8))}


def piece(kind, season, z, rng):
    """One piece of the given kind at row z, scaled to the season."""
    x = rng.uniform(-4.0, 4.0)
    if kind == "block":
        return "defence", box((x, 0.9, z), (1.6, 1.8, 0.8))
    if kind == "defender":
        return "opponents", {"kind": "defender", "position": pos(x, 0.0, z)}
    if kind == "glass":
        chance = "high" if season <= 2 else "normal" if season <= 5 else "low"
        return "opponents", {"kind": "glass_box", "position": pos(x, 0.0, z), "break": chance}
    if kind == "chaser":
        side = rng.choice((-1, 1))
        speed = 0.8 + 0.15 * (season - 1)
        depth = 5.0 + 0.4 * (season - 1)
        return "opponents", {"kind": "chaser", "position": pos(side * rng.uniform(2.5, 4.0), 0.0, z),
                             "zone": [6.0, 4.0, round(depth, 2)], "speed": round(speed, 2)}
    if kind == "slide":
        speed = 0.8 + 0.2 * (season - 1)
        return "obstacles", {"kind": "block", **box((x * 0.5, 0.6, z), (2.0, 1.2, 0.6)),
                             "motion": {"type": "slide", "axis": "x", "speed": round(speed, 2),
                                        "limit": 3.0}}
    if kind == "spin":
        return "obstacles", {"kind": "block", **box((x * 0.6, 0.4, z), (3.0, 0.8, 0.4)),
                             "motion": {"type": "spin", "axis": "y", "speed": 20 + 5 * season}}
    if kind == "blink":
        return "obstacles", {"kind": "block", **box((x, 0.9, z), (3.0, 1.8, 0.6)),
                             "motion": {"type": "blink", "on": 1.2, "off": 1.0}}
    raise ValueError(kind)


# What season 1 teaches, map by map.
LESSONS = [[], ["block"], ["defender"], ["glass"], ["keeper"], ["slide"], ["chaser"],
           ["block", "block"], ["glass", "block"], ["keeper", "defender", "slide"]]
# Where the piece of each of the first lessons stands across the field: right of the middle, in
# sight but beside the path of a first dribble (its first kick goes left, and a steady rhythm keeps
# the ball in that half), so a new player meets the piece before having to steer round it. The
# other standing pieces of season 1 keep to that half too, at least this far from the middle; the
# movers (sliding block, chaser, keeper) still cross the path. From season 2 on they stand anywhere.
LESSON_X = {1: 1.2, 2: 1.2, 3: 1.7}
STANDING_CLEAR = {"block": 1.2, "defender": 1.2, "glass": 1.7}
# From map 2 on, every third map of season 1 has a defender at the kick-off, just left of the middle:
# taps closer than about 0.4 s keep the ball in a narrow zig-zag that runs into him, a calmer rhythm
# swings the ball wide past him. This is what makes the tutorial's "don't tap fast" true.
KICK_OFF_DEFENDER = (-0.3, 2.0)
KICK_OFF_MAPS = (2, 5, 8)


# The hazards each season brings first; a map may carry any that came before, one per slot of the
# field (early: before the first row; mid: between the glass row and the last rows; late: before
# the final-kick zone; side: beside the field).
NEW_EXTRAS = {
    2: ["rising", "bricks", "gate"],
    3: ["force", "teleporter", "tumbleweed"],
    4: ["swing", "shooter"],
    5: ["rocks", "path"],
    6: ["grow", "geyser"],
    7: ["press", "runner"],
}
SLOT = {"rising": "early", "teleporter": "early", "rocks": "early",
        "bricks": "mid", "force": "mid", "tumbleweed": "mid", "swing": "mid", "grow": "mid",
        "geyser": "mid", "press": "mid", "runner": "mid",
        "gate": "late", "path": "late", "shooter": "side"}
MID = 29.5
# From season 4 the moving blocks start out of step and wear one of two colours.
MOVER_COLOURS = [[0.95, 0.3, 0.2], [0.85, 0.2, 0.6]]


def extra_kinds(season, index, rng):
    if season < 2:
        return []
    newest = NEW_EXTRAS.get(season, [k for ks in NEW_EXTRAS.values() for k in ks])
    pool = [k for s in range(2, min(season, 7) + 1) for k in NEW_EXTRAS[s]]
    # Season 8's own maps are the hardest already: it adds as much as seasons 4 to 6.
    count = 1 if season <= 3 or season == 5 else 3 if season == 7 else 2
    kinds = [newest[index % len(newest)]]
    for _ in range(20):
        if len(kinds) >= count:
            break
        k = rng.choice(pool)
        if all(SLOT[k] != SLOT[o] for o in kinds):
            kinds.append(k)
    return kinds


def add_extra(m, kind, season, rng):
    """Puts one hazard or small component of the given kind on map m, scaled to the season."""
    faster = 1.0 + 0.08 * (season - 2)
    side = rng.choice((-1, 1))
    if kind == "rising":
        x = rng.uniform(-3.0, 3.0)
        m.setdefault("rising", []).append({
            "block": box((x, -0.85, 7.5), (3.0, 1.6, 0.6)),
            "bridges": [box((0, 1, 4.0), (2 * HALF_WIDTH, 2, 1))],
            "height": 1.6, "speed": round(3.0 * faster, 2), "delay": 0.5})
    elif kind == "teleporter":
        m.setdefault("teleporters", []).append({
            "entry": box((side * rng.uniform(2.0, 4.0), 1, 6.0), (2.0, 2, 2.0)),
            "exits": [pos(rng.uniform(-2.5, 2.5), 0.3, 24.0), pos(rng.uniform(-2.5, 2.5), 0.3, 24.0)]})
    elif kind == "rocks":
        m.setdefault("rocks", []).append({
            "trigger": box((0, 1, 8.0), (2 * HALF_WIDTH, 2, 1)), "ahead": 11.0, "height": 10.0,
            "spread": [-2.0, 2.0], "twice": season >= 8})
    elif kind == "bricks":
        m.setdefault("bricks", []).append({"center": pos(rng.uniform(-2.5, 2.5), 0, MID),
                                           "columns": 3 + (season >= 5), "rows": 2 + (season >= 7)})
    elif kind == "force":
        force = round(rng.uniform(8, 14) * faster, 1) * rng.choice((-1, 1))
        m.setdefault("force_fields", []).append(
            {**box((side * rng.uniform(1.5, 3.5), 1, MID), (3.0, 2, 3.0)), "force": force})
    elif kind == "tumbleweed":
        m.setdefault("tumbleweed", []).append({"position": pos(side * 7.5, 0, MID), "to": -side * 7.5,
                                               "every": round(rng.uniform(3.5, 5.0), 1), "first": 0.5,
                                               "speed": round(2.0 * faster, 2)})
    elif kind == "swing":
        m["obstacles"].append({"kind": "block", **box((side * rng.uniform(0.5, 2.5), 0.4, MID), (3.0, 0.8, 0.4)),
                               "colours": MOVER_COLOURS,
                               "motion": {"type": "swing", "axis": "y", "speed": round(30 * faster),
                                          "limit": 35, "angle": 0, "delay": 1.5}})
    elif kind == "grow":
        m["obstacles"].append({"kind": "block", **box((side * rng.uniform(0.5, 3.0), 0.6, MID), (1.2, 1.2, 0.5)),
                               "colours": MOVER_COLOURS,
                               "motion": {"type": "grow", "axis": "x", "speed": round(0.4 * faster, 2),
                                          "max": 3.0, "reverse": True, "delay": 1.5}})
    elif kind == "geyser":
        m.setdefault("hazards", []).append({"position": pos(side * rng.uniform(1.0, 3.5), 0, MID),
                                            "every": round(rng.uniform(2.5, 3.5), 1), "speed": 6.0})
    elif kind == "press":
        m.setdefault("presses", []).append({"center": pos(0, 0, MID), "gap": 5.0, "wall": [0.6, 1.6, 2.0],
                                            "speed": round(0.8 * faster, 2), "delay": 0.5})
    elif kind == "runner":
        x = side * rng.uniform(1.0, 3.0)
        m.setdefault("runners", []).append({
            "wall": box((x, 0.5, MID), (3.0, 1.0, 0.5)), "activator": box((0, 1, 23.5), (2 * HALF_WIDTH, 2, 1)),
            "stop": box((x, 1, 37.0), (3.0, 2, 1.0)), "speed": round(1.5 * faster, 2)})
    elif kind == "gate":
        m.setdefault("gates", []).append({"gate": box((0, 0.8, 36.5), (2 * HALF_WIDTH, 1.6, 0.4)),
                                          "button": box((0, 1, 32.0),
                                                        (2 * HALF_WIDTH, 2, 1.5))})
    elif kind == "path":
        m.setdefault("path_spawners", []).append({"position": pos(rng.uniform(-3.0, 3.0), 0, 36.5),
                                                  "size": [1.0, 1.0, 1.0], "every": round(rng.uniform(3.5, 4.5), 1),
                                                  "speed": round(1.4 * faster, 2), "life": 5.0})
    elif kind == "shooter":
        m.setdefault("shooters", []).append({"position": pos(side * 6.3, 0, 18.0), "zone": [14.0, 4.0, 10.0],
                                             "every": round(max(0.7, 1.1 - 0.1 * (season - 4)), 2),
                                             "bullet_speed": round(5.0 * faster, 2)})
    else:
        raise ValueError(kind)


def kinds_for(season, index, rng):
    if season == 1:
        return list(LESSONS[index])
    pool = ["block", "defender", "glass", "slide", "chaser"]
    if season >= 4:
        pool.append("spin")
    if season >= 5:
        pool.append("blink")
    count = min(5, 1 + (season + 1) // 3 + index // 5)
    kinds = ["keeper"] if index >= 2 or season >= 3 else []
    # Every map after the first of a season brings at least one of the season's newest ideas.
    kinds.append(pool[-1] if index % 2 else rng.choice(pool))
    while len(kinds) < count + 1:
        kind = rng.choice(pool)
        # At most one spinning and one blinking block a map: their timing cannot be read ahead.
        if kind in ("spin", "blink") and kind in kinds:
            continue
        kinds.append(kind)
    return kinds


def make_map(season, index, rng, extra_rng=None, extras=None):
    m = {
        "start": [0.0, 0.3, 0.0],
        "field": box((0, -0.5, 24), (2 * HALF_WIDTH, 1, 56)),
        "finish": box((0, 1, (ZONE_START + GOAL_LINE) / 2), (2 * HALF_WIDTH, 2, GOAL_LINE - ZONE_START)),
        "goal": box((0, 1.2, GOAL_LINE + 1.5), (12, 2.4, 3)),
        "edges": [box((6.25, 0.5, 20), (1.5, 1, 40)), box((-6.25, 0.5, 20), (1.5, 1, 40))],
        "distance_medals": [box((0, 1, ZONE_START + MEDAL_DEPTH / 2), (2 * HALF_WIDTH, 2, MEDAL_DEPTH))],
        "uprights": {"center": [0.0, 0.0, GOAL_LINE], "width": 12.0, "height": 2.6},
        "defence": [],
        "opponents": [],
        "obstacles": [],
    }
    if season == 1 and index == 0:
        # The first map teaches the tap: no one in the way.
        m["tutorials"] = [box((0, 1, 6), (2 * HALF_WIDTH, 2, 2))]
        return m
    kinds = kinds_for(season, index, rng)
    field_kinds = [k for k in kinds if k != "keeper"]
    rows = sorted(rng.sample(ROWS, len(field_kinds)))
    if len(field_kinds) == 1:
        rows = [22]
    for kind, z in zip(field_kinds, rows):
        where, item = piece(kind, season, z, rng)
        if season == 1 and index in LESSON_X:
            if "position" in item:
                item["position"][0] = LESSON_X[index]
            else:
                item["center"][0] = LESSON_X[index]
        elif season == 1 and kind in STANDING_CLEAR:
            place = item["position"] if "position" in item else item["center"]
            place[0] = round(max(abs(place[0]), STANDING_CLEAR[kind]), 2)
        m[where].append(item)
    if season == 1 and index in KICK_OFF_MAPS:
        x, z = KICK_OFF_DEFENDER
        m["opponents"].append({"kind": "defender", "position": pos(x, 0.0, z)})
    chance = GLASS_ROWS.get(season, {}).get(index)
    if chance:
        # A wall of blocks across the field with two openings: one holds a glass box, the other
        # is free but narrower, and narrower in every season.
        side = rng.choice((-1, 1))
        glass_x = side * rng.uniform(2.0, 3.5)
        free_x = -side * rng.uniform(1.5, 3.5)
        free = FREE_GAP[season]
        openings = sorted([(glass_x - GAP / 2, glass_x + GAP / 2), (free_x - free / 2, free_x + free / 2)])
        edge = -HALF_WIDTH
        for a, b in openings + [(HALF_WIDTH, HALF_WIDTH)]:
            if a - edge > 0.05:
                m["defence"].append(box(((edge + a) / 2, 0.9, GLASS_ROW), (a - edge, 1.8, 0.8)))
            edge = b
        m["opponents"].append({"kind": "glass_box", "position": pos(glass_x, 0.0, GLASS_ROW), "break": chance})
    if "keeper" in kinds:
        m["opponents"].append({"kind": "keeper", "position": [0.0, 0.0, GOAL_LINE - 0.7]})
    if season >= 2 and index % 3 == 1:
        side = rng.choice((-1, 1))
        m["obstacles"].append({"kind": "wall", **box((side * 6.5, 0.6, rng.uniform(14, 30)), (1, 1.2, 6))})
    if season >= 4:
        for o in m["obstacles"]:
            if o.get("motion", {}).get("type") in ("slide", "spin", "blink"):
                o["motion"]["delay"] = 1.5
                o["colours"] = MOVER_COLOURS
    if extras is None:
        extras = extra_kinds(season, index, extra_rng)
    for kind in extras:
        add_extra(m, kind, season, extra_rng)
    if season >= 2 and index % 4 == 0:
        m["sounds"] = [{"position": [0.0, 2.0, 45.0], "clips": ["crowd", "whistle", "goal_cheer"], "volume": 0.3}]
    return m


def main():
    args = sys.argv[1:]
    # --variant K draws every map from layout K; without it each map takes the layout chosen for
    # it in season_variants.json (picked with level_check so that pass rates fall season by season).
    forced = int(args[args.index("--variant") + 1]) if "--variant" in args else None
    here = pathlib.Path(__file__).resolve().parent
    chosen = json.loads((here / "season_variants.json").read_text()) if forced is None else {}
    out_dir = here.parent / "assets" / "levels"
    out_dir.mkdir(parents=True, exist_ok=True)
    for season in range(1, SEASONS + 1):
        def layout(index):
            variant = forced if forced is not None else chosen.get(f"{season}/{index}", 0)
            # The hazards are drawn from their own seed, so that the older pieces keep their places.
            extra_variant = chosen.get(f"{season}/{index} extra", 0)
            return make_map(season, index, random.Random(7000 + 100 * season + 10 * variant + index),
                            random.Random(9000 + 100 * season + 10 * extra_variant + index),
                            chosen.get(f"{season}/{index} extras"))

        doc = {
            "season": season,
            "map_spacing": 60.0,
            "kick": {"shoot_force": 22.0, "up_force": 90.0, "final_force": 40.0, "final_up_force": 250.0},
            "ball": {"mass": 1.0, "drag": 0.5, "radius": 0.3, "bounciness": 0.3},
            "maps": [layout(i) for i in range(MAPS)],
        }
        (out_dir / f"season{season}.json").write_text(json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    main()
