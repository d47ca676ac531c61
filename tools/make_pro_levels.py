#!/usr/bin/env python3
"""Writes assets/levels/pro1.json .. pro4.json: the ten levels of each of the four pro maps.

A pro level is a map of the season format (docs/levels-format.md) laid out as the last season's
are (tools/make_season_levels.py, season 8: the most pieces, the narrowest free gaps, the least
breakable glass), and then given the pieces that only the pro maps carry: rising blocks that the
pro ball raises, presses that thud where their walls meet, runners (moving walls), spider chasers
and blocks that loop out from the touch line and back. Every map has at least two of them, and the
later pro maps more and faster. The files are drawn from fixed seeds, so running the tool again
gives the same files; a level may take another layout by a line in tools/pro_variants.json
("P/i": K). Check the maps with `level_check --pro` after any change and update docs/levels.md.
"""
import json
import pathlib
import random
import sys

import make_season_levels as season

PRO_MAPS = 4
MAPS = 10
LAST_SEASON = 8
HALF_WIDTH = season.HALF_WIDTH
MID = season.MID

# The season pieces each level takes besides its own (one per slot of the field, as in the
# seasons); the pro pieces below come on top.
EXTRAS = ["rising", "press", "runner", "rising", "press", "runner", "rocks", "press", "runner", "shooter"]


def spider(pro, rng):
    """A spider chaser guarding a row: faster and with a deeper zone on the later pro maps."""
    z = rng.choice((16.0, 19.0, 34.0))
    side = rng.choice((-1, 1))
    return {"kind": "chaser", "spider": True,
            "position": season.pos(side * rng.uniform(2.0, 3.5), 0.0, z),
            "zone": [7.0, 4.0, round(6.0 + 0.5 * pro, 2)], "speed": round(1.6 + 0.15 * pro, 2)}


def loop(pro, rng):
    """A block that runs out from a touch line toward the middle and back again."""
    side = rng.choice((-1, 1))
    z = rng.choice((13.0, 21.0, 38.5))
    return {"block": season.box((side * 5.0, 0.6, z), (1.4, 1.2, 0.6)),
            "around": season.pos(side * 7.0, 0.6, z),
            "speed": round(1.4 + 0.2 * pro, 2), "min": 1.5, "max": round(4.5 + 0.2 * pro, 2)}


def make_level(pro, index, variant):
    rng = random.Random(20000 + 100 * pro + 10 * variant + index)
    extra_rng = random.Random(30000 + 100 * pro + 10 * variant + index)
    extras = [EXTRAS[index]]
    # The later pro maps add a second season piece in another slot.
    if pro >= 3 and EXTRAS[index] != "rising":
        extras.append("rising")
    m = season.make_map(LAST_SEASON, index, rng, extra_rng, extras)
    for p in m.get("presses", []):
        p["sound"] = True
        p["speed"] = round(p["speed"] * (1.0 + 0.1 * pro), 2)
    for r in m.get("runners", []):
        r["speed"] = round(r["speed"] * (1.0 + 0.1 * pro), 2)
    # Every level meets a spider or a looping block; from the second pro map on, many meet both.
    if index % 2 == 0 or (pro >= 2 and index % 3 == 0):
        m["opponents"].append(spider(pro, rng))
    if index % 2 == 1 or (pro >= 2 and index % 3 == 0):
        m.setdefault("loops", []).append(loop(pro, rng))
    return m


def main():
    here = pathlib.Path(__file__).resolve().parent
    args = sys.argv[1:]
    # --variant K draws every level from layout K (for choosing layouts with level_check).
    forced = int(args[args.index("--variant") + 1]) if "--variant" in args else None
    variants_file = here / "pro_variants.json"
    chosen = json.loads(variants_file.read_text()) if variants_file.exists() and forced is None else {}
    out_dir = here.parent / "assets" / "levels"
    for pro in range(1, PRO_MAPS + 1):
        doc = {
            "season": LAST_SEASON,
            "pro": pro,
            "map_spacing": 60.0,
            "kick": {"shoot_force": 22.0, "up_force": 90.0, "final_force": 40.0, "final_up_force": 250.0},
            "ball": {"mass": 1.0, "drag": 0.5, "radius": 0.3, "bounciness": 0.3},
            "maps": [make_level(pro, i, forced if forced is not None else chosen.get(f"{pro}/{i}", 0))
                     for i in range(MAPS)],
        }
        (out_dir / f"pro{pro}.json").write_text(json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    main()
