#!/usr/bin/env python3
"""Generates main-group levels from a plan: each level gets a board shape, a colour layout and the special
bubbles, tags and creatures its plan entry introduces or brings back, all from a seed of its own, so the
same plan always writes the same files. The shot supply is calibrated by the level bot afterwards
(tools/levelgen/calibrate).

    tools/levelgen/generate.py [--out assets/levels/main] [--first 51] [--last 106]
"""
import argparse
import json
import random

# Kinds by their number in the level files.
COLOR, EMPTY, WOOD, IRON, LASER, LIGHTNING, BOMB, CLONE, TINT, MODIFIED, BLACKHOLE, ICE, LITTLESPIRIT = (
    1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17)
SPIRIT, RAINBOW, BIGBOMB, SWITCH, VOLCANO, SMOKE, GEM, IRON2, IRON3, WHEEL, RANDOMBOOSTER, CHAMELEON = (
    18, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31)
# Tags of colour bubbles.
TAG_WING, TAG_CLOUDED, TAG_WEB, TAG_TIMBO = 1 << 5, 1 << 7, 1 << 12, 1 << 16

# What each level brings: its new feature first (a few of it), then features met before (one or two of each).
# Hard levels (every tenth from 39 on, where the level registry marks them: 59, 69, ...) get fewer spare shots.
PLAN = {
    51: ("stripes", [RAINBOW]), 52: ("clusters", [BOMB, RAINBOW]), 53: ("columns", [WOOD]),
    54: ("pyramid", [IRON2]), 55: ("clusters", [IRON2, LIGHTNING]), 56: ("zigzag", [ICE, RAINBOW]),
    57: ("clusters", [CHAMELEON]), 58: ("stripes", [CHAMELEON, BOMB]), 59: ("checker", [RAINBOW, IRON2, ICE], "hard"),
    60: ("hourglass", [GEM, WOOD]), 61: ("stripes", [BIGBOMB]), 62: ("columns", [BIGBOMB, ICE]),
    63: ("clusters", [TAG_CLOUDED]), 64: ("zigzag", [TAG_CLOUDED, LIGHTNING]), 65: ("pyramid", [GEM, CHAMELEON]),
    66: ("clusters", [SWITCH]), 67: ("stripes", [SWITCH, WOOD]), 68: ("checker", [LASER, BIGBOMB]),
    69: ("hourglass", [TAG_WEB, IRON, BOMB], "hard"), 70: ("clusters", [TAG_WEB]), 71: ("clusters", [SPIRIT]),
    72: ("columns", [SPIRIT, CLONE]), 73: ("stripes", [VOLCANO]), 74: ("clusters", [VOLCANO, ICE]),
    75: ("pyramid", [GEM, TAG_CLOUDED]), 76: ("clusters", [IRON3]), 77: ("zigzag", [IRON3, RAINBOW]),
    78: ("clusters", [TAG_WING]), 79: ("checker", [TINT, SWITCH, BIGBOMB], "hard"), 80: ("stripes", [TAG_WING, WOOD]),
    81: ("clusters", [WHEEL]), 82: ("columns", [WHEEL, LIGHTNING]), 83: ("hourglass", [GEM, IRON2]),
    84: ("clusters", ["spider"]), 85: ("stripes", ["spider", CHAMELEON]), 86: ("clusters", [TAG_TIMBO]),
    87: ("zigzag", [TAG_TIMBO, BOMB]), 88: ("pyramid", [MODIFIED, RAINBOW]), 89: ("checker", [VOLCANO, IRON3, TAG_WEB], "hard"),
    90: ("clusters", [BLACKHOLE, ICE]), 91: ("clusters", [SMOKE]), 92: ("stripes", [SMOKE, WOOD]),
    93: ("columns", [GEM, SPIRIT]), 94: ("clusters", [LITTLESPIRIT, SWITCH]), 95: ("hourglass", [RANDOMBOOSTER, ICE]),
    96: ("clusters", [TAG_CLOUDED, TAG_WING]), 97: ("zigzag", [BIGBOMB, CHAMELEON]), 98: ("pyramid", [GEM, WHEEL]),
    99: ("stripes", [RAINBOW, IRON2, TAG_TIMBO], "hard"), 100: ("clusters", ["beetle", LASER]),
    101: ("clusters", [CLONE, VOLCANO]), 102: ("checker", [TINT, ICE]), 103: ("columns", [GEM, SMOKE]),
    104: ("clusters", [SWITCH, BIGBOMB]), 105: ("zigzag", [WHEEL, TAG_WEB]), 106: ("hourglass", [IRON3, RAINBOW, BOMB]),
}


# Shot colours of every generated level.
COLOURS = 6
# How many of a level's first feature it holds, where four would be too few or too many to see it work.
FIRST_COUNT = {RAINBOW: 3, BIGBOMB: 3, WHEEL: 3, SMOKE: 3, VOLCANO: 3, "spider": 2, "beetle": 2, TAG_CLOUDED: 6,
               TAG_WING: 6, TAG_TIMBO: 6, IRON2: 5, IRON3: 5, GEM: 5}

# How many of a feature met before a level mixes in; creatures spread over the board and are few.
SECOND_COUNT = {"spider": 1, "beetle": 1}


def long_row(y):
    return y % 2 == 0


def row_cells(y):
    return range(-5, 6) if long_row(y) else range(-5, 5)


def neighbours(x, y):
    # Offset neighbours of a cell: long (even) rows are shifted half a cell left of short (odd) rows.
    if long_row(y):
        return [(x - 1, y), (x + 1, y), (x - 1, y + 1), (x, y + 1), (x - 1, y - 1), (x, y - 1)]
    return [(x - 1, y), (x + 1, y), (x, y + 1), (x + 1, y + 1), (x, y - 1), (x + 1, y - 1)]


def shape(name, rows, rnd):
    """The cells of the board: every row down from the roof row rows-1 to 0, thinned by the shape."""
    cells = set()
    top = rows - 1
    for y in range(rows):
        depth = top - y  # 0 at the roof
        for x in row_cells(y):
            keep = True
            if name == "pyramid":
                keep = abs(x) <= 5 - depth // 3 or depth < 2
            elif name == "hourglass":
                waist = abs(depth - rows // 2)
                keep = abs(x) <= 2 + waist // 2 + 1 or depth < 2
            elif name == "zigzag":
                keep = (x + depth) % 7 not in (0,) or depth < 2
            if keep:
                cells.add((x, y))
    # Whatever the roof does not hold would fall at once: keep the part held by the top row.
    held = {c for c in cells if c[1] == top}
    open_list = list(held)
    while open_list:
        c = open_list.pop()
        for n in neighbours(*c):
            if n in cells and n not in held:
                held.add(n)
                open_list.append(n)
    return held


def colours_for(layout, cells, palette, rows, rnd):
    colour = {}
    if layout == "clusters":
        # Every colour gets its share of the clusters, so that no colour walls the board.
        count = max(len(cells) // 6, len(palette))
        shares = [palette[i % len(palette)] for i in range(count)]
        rnd.shuffle(shares)
        centres = [(rnd.uniform(-5, 5), rnd.uniform(0, rows - 1), shares[i]) for i in range(count)]
        for (x, y) in cells:
            best = min(centres, key=lambda c: (c[0] - x) ** 2 + (c[1] - y) ** 2)
            colour[(x, y)] = best[2]
    elif layout == "stripes":
        band = rnd.choice([1, 2])
        offset = rnd.randrange(len(palette))
        for (x, y) in cells:
            colour[(x, y)] = palette[(y // band + offset + (x >= 0 and rnd.random() < 0.15)) % len(palette)]
    elif layout == "columns":
        width = rnd.choice([2, 3])
        for (x, y) in cells:
            colour[(x, y)] = palette[((x + 5) // width + y // 4) % len(palette)]
    elif layout == "checker":
        for (x, y) in cells:
            colour[(x, y)] = palette[((x + 6) // 2 + y // 2) % len(palette)]
    else:  # zigzag, pyramid, hourglass: diagonal bands
        for (x, y) in cells:
            colour[(x, y)] = palette[((x + y + 20) // 2) % len(palette)]
    # A little noise, so no two boards of a layout are alike.
    for c in cells:
        if rnd.random() < 0.08:
            colour[c] = rnd.choice(palette)
    return colour


def place_features(features, cells, colour, rnd, rows):
    """Turns some colour cells into the features: the first feature gets more of itself."""
    bubbles = {c: {"pos": {"x": c[0], "y": c[1]}, "kindType": COLOR, "color": colour[c]} for c in cells}
    bugs = []
    gem_count = 0
    top = rows - 1
    # Features sit away from the roof row, so that the roof always holds colour bubbles.
    free = sorted(c for c in cells if c[1] < top - 1)
    rnd.shuffle(free)
    taken = set()
    for i, feature in enumerate(features):
        count = FIRST_COUNT.get(feature, 4) if i == 0 else SECOND_COUNT.get(feature, 2)
        for _ in range(count):
            if not free:
                break
            if feature == GEM:
                # Gems are the level's goal: they sit high, so that the board must be worked down to them.
                high = [c for c in sorted(cells) if top - 2 <= c[1] < top and bubbles[c]["kindType"] == COLOR and c not in taken]
                c = high[rnd.randrange(len(high))] if high else free[-1]
                taken.add(c)
                if c in free:
                    free.remove(c)
            else:
                c = free.pop()
                taken.add(c)
            b = bubbles[c]
            if feature in ("spider", "beetle"):
                bugs.append({"x": c[0], "y": c[1], "z": 0 if feature == "spider" else 1})
            elif isinstance(feature, int) and feature >= 1 << 5:
                b["tags"] = feature
            elif feature == GEM:
                b["kindType"] = GEM
                gem_count += 1
            elif feature == CHAMELEON:
                b["kindType"] = CHAMELEON
                b["fragileColor"] = b.pop("color")
            elif feature in (RAINBOW, ICE):
                b["kindType"] = feature
            elif feature == LASER:
                b.pop("color")
                b["kindType"] = LASER
                b["rotation"] = rnd.randrange(6)
            elif feature == MODIFIED:
                b.pop("color")
                b["kindType"] = MODIFIED
                b["modifiedAddState"] = True
            else:
                b.pop("color")
                b["kindType"] = feature
    return list(bubbles.values()), bugs, gem_count


def introduces(number):
    """Whether the level's first feature is met here for the first time in the generated levels."""
    if len(PLAN[number]) > 2:
        return False  # a hard level never brings anything in
    first = PLAN[number][1][0]
    return all(first not in PLAN[n][1] for n in PLAN if n < number)


def level(number):
    entry = PLAN[number]
    layout, features = entry[0], entry[1]
    hard = len(entry) > 2 and entry[2] == "hard"
    rnd = random.Random(number * 7919)
    stage = (number - 51) / 55.0  # 0 at the first generated level, 1 at the last
    # A level that brings in something new is small otherwise; the ones that mix grow with the stage.
    if introduces(number):
        rows = 8 + rnd.randrange(2)
    else:
        rows = 9 + int(stage * 3) + rnd.randrange(2)
    # The levels before these already use six colours, and the colours never go down.
    palette = list(range(1, COLOURS + 1))
    board_shape = layout if layout in ("pyramid", "hourglass", "zigzag") else "full"
    cells = shape(board_shape, rows, rnd)
    colour = colours_for(layout, cells, palette, rows, rnd)
    bubbles, bugs, gems = place_features(features, cells, colour, rnd, rows)
    # Bubbles top row first, as the other levels are written.
    bubbles.sort(key=lambda b: (-b["pos"]["y"], b["pos"]["x"]))
    first = 100 * (len(bubbles) // 10)
    data = {
        "isHard": hard,
        "bubbles": bubbles,
        "bugs": bugs,
        "ballCount": 60,
        "scores": [first, first * 4, first * 7],
        "shootQueue": [],
        "bubbleColors": palette,
        "gemCount": gems,
    }
    # Hard levels carry the difficulty level type, as the hand-made ones do.
    if hard:
        data["levelType"] = 2
    return data


def write(path, data):
    lines = ["{"]
    items = list(data.items())
    for i, (key, value) in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        if key == "bubbles":
            lines.append('  "bubbles": [')
            for j, b in enumerate(value):
                lines.append("    " + json.dumps(b) + ("," if j + 1 < len(value) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append("  " + json.dumps(key) + ": " + json.dumps(value) + comma)
    lines.append("}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default="assets/levels/main")
    parser.add_argument("--first", type=int, default=min(PLAN))
    parser.add_argument("--last", type=int, default=max(PLAN))
    args = parser.parse_args()
    for number in range(args.first, args.last + 1):
        write(f"{args.out}/level_{number:03d}.json", level(number))
    print(f"levelgen: wrote levels {args.first} to {args.last} into {args.out}")


if __name__ == "__main__":
    main()
