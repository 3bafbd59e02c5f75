#!/usr/bin/env python3
"""Writes the "levels" list of levels.json from the campaign's design table below.

The environments (the five places and their buildings, cover and trees) are kept as they
are in the file; every level's set-up is laid out on them: where the player starts and
looks, where the soldiers start and from which side their waves come, for the kind of
fight the table gives the level. Positions keep clear of buildings, cover, trees and lamp
posts, so they land on the walkable ground; the game's tests check them against the
battle's navigation mesh. Run it after changing the table, then build and run the tests:

    python3 game/data/levels_json_gen.py
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
PATH = os.path.join(HERE, "levels.json")

ARENA = 54.0  # spawns keep this far inside the 60 m walls and the hills at the rim

# Level -> (environment, night, kind). The kinds come in one at a time: close quarters at
# 6, defending at 9, the first officer at 10 and the first sniper at 12, then they mix.
DESIGN = {
    1: ("forest", False, "hunt"),
    2: ("desert", False, "open"),
    3: ("desert", False, "open"),
    4: ("forest", False, "open"),
    5: ("forest", False, "open"),
    6: ("village", False, "village"),
    7: ("village", True, "village"),
    8: ("snow", False, "open"),
    9: ("snow", False, "defend"),
    10: ("nighttown", True, "officer"),
    11: ("nighttown", True, "village"),
    12: ("desert", False, "nest"),
    13: ("desert", False, "open"),
    14: ("forest", True, "defend"),
    15: ("forest", True, "open"),
    16: ("village", False, "village"),
    17: ("village", False, "officer"),
    18: ("snow", True, "nest"),
    19: ("snow", False, "defend"),
    20: ("nighttown", True, "village"),
    21: ("nighttown", True, "officer"),
    22: ("desert", False, "open"),
    23: ("desert", False, "nest"),
    24: ("forest", False, "defend"),
    25: ("forest", True, "officer"),
    26: ("village", False, "village"),
    27: ("village", True, "defend"),
    28: ("snow", True, "open"),
    29: ("snow", False, "nest"),
    30: ("nighttown", True, "village"),
    31: ("nighttown", True, "officer"),
    32: ("desert", False, "defend"),
    33: ("desert", False, "nest"),
    34: ("forest", False, "open"),
    35: ("forest", True, "officer"),
    36: ("village", False, "village"),
    37: ("village", False, "nest"),
    38: ("snow", False, "defend"),
    39: ("snow", False, "open"),
    40: ("nighttown", True, "nest"),
    41: ("nighttown", True, "village"),
    42: ("desert", True, "officer"),
    43: ("desert", False, "open"),
    44: ("forest", False, "defend"),
    45: ("forest", False, "nest"),
    46: ("village", False, "village"),
    47: ("village", False, "officer"),
    48: ("snow", False, "open"),
    49: ("snow", True, "defend"),
    50: ("nighttown", True, "nest"),
    51: ("nighttown", True, "village"),
    52: ("desert", False, "officer"),
    53: ("desert", False, "open"),
    54: ("forest", False, "defend"),
    55: ("forest", False, "nest"),
    56: ("village", True, "village"),
    57: ("village", False, "officer"),
    58: ("snow", False, "open"),
    59: ("snow", False, "defend"),
    60: ("nighttown", True, "officer"),
}


# A level's own trim on the soldiers' chance to hit, where its layout plays harder (less)
# or easier (more) than its neighbours in the playtest (docs/playtest.md). Fitted to the
# mean of several seeds' playtests, never to one seed's runs: a trim that only answers one
# set of draws turns the next seed's curve into a saw.
ACCURACY_SHIFT = {
    3: 0.07, 5: -0.16, 6: -0.07, 7: 0.35, 8: 0.35, 9: 0.35, 10: 0.25, 11: 0.34, 12: 0.25,
    13: 0.17, 15: 0.20, 16: 0.05, 17: 0.08, 18: -0.01, 19: -0.10, 20: 0.21, 21: 0.29, 22: 0.20,
    23: -0.04, 24: 0.26, 25: 0.35, 26: 0.29, 27: 0.10, 28: -0.01, 29: 0.19, 30: 0.04, 31: 0.35,
    32: 0.04, 33: 0.08, 34: 0.16, 35: 0.04, 36: 0.07, 37: -0.15, 38: 0.07, 39: 0.08, 40: 0.15,
    41: 0.14, 42: 0.15, 43: 0.12, 44: 0.03, 45: -0.04, 46: -0.06, 47: -0.06, 48: -0.08,
    49: -0.02, 51: -0.08, 52: -0.04, 53: -0.14, 54: -0.04, 55: -0.03, 56: 0.05, 57: -0.02,
    58: -0.10, 59: -0.06, 60: -0.14,
}


# Levels whose soldiers, all in sight at the start, fell in under 20 s. Not the levels whose
# hidden men then never got a shot in (7, 9, 12, 22, 29): there all stand in the open.
HIDDEN = {6, 8, 11, 13, 18, 20, 26, 27}

# Levels whose standing soldiers fell too soon all the same: fewer of them, and the rest
# come on in waves from the flanks, which have the ground to cross.
STANDING = {6: 1, 7: 1, 8: 1, 11: 1, 13: 1, 17: 2, 18: 1, 21: 2, 27: 1, 31: 2}

# Small early fights that were still over in seconds: the first soldier stands this far
# off (metres), across the village or the field, so there is ground to win first.
CONTACT = {6: 40.0, 7: 40.0, 8: 54.0}


def enemy_count(level):
    """Soldiers a level holds: 3 on levels 2 and 3, rising to 14 on level 60. The first two
    fights are the lesson in firing back; from level 4 on there are at least four, as three
    were picked off before they had hurt anyone."""
    count = int(round(3 + 11 * (level - 2) / 58.0))
    return count if level <= 3 else max(4, count)


def overlap(level):
    """How many of the soldiers already out may still stand when the next wave comes on.
    Late in the campaign the next group does not wait for the field to clear: a player who
    is slow to finish the first is caught between two, one who is quick meets them one at
    a time. That makes the late fights turn on how they are played, rather than on how
    much each soldier hits. On the last ten the next group is on its way after the
    first three kills."""
    return 0 if level <= 40 else 1 if level <= 50 else 4


def wave_delay(level):
    """Seconds a wave takes to come on once its kills are reached. A small fight whose next
    soldiers walk straight in was over in ten seconds: with the few men of the early
    levels each group is its own act, and the player has a moment to reload and look
    round before the next comes. The large late fights keep up the pressure instead."""
    if level < 4:
        return 0.0  # the first two fights are a lesson in firing back, and short by design
    count = enemy_count(level)
    return 9.0 if count <= 5 else 6.0 if count <= 11 else 0.0


def standing_count(level):
    """How many are on the field at the start; the rest come in two waves or more, so a
    fight has acts."""
    total = enemy_count(level)
    if level >= LATE_ACTS:
        # The large late fights come in acts too: the field holds what a player can take
        # on from one place, the rest come round his flanks and behind while he fights.
        return min(total - 2, LATE_STANDING)
    return max(1, min(total - 2, 3 + (level - 2) // 6))


LATE_ACTS = 41
LATE_STANDING = 7


# ---------------------------------------------------------------------------------------
# Geometry: yaw 0 looks down -z; the right hand of yaw y is (cos y, -sin y).


def forward(yaw):
    r = math.radians(yaw)
    return (-math.sin(r), -math.cos(r))


def right(yaw):
    r = math.radians(yaw)
    return (math.cos(r), -math.sin(r))


def yaw_towards(frm, to):
    return math.degrees(math.atan2(-(to[0] - frm[0]), -(to[1] - frm[1]))) % 360.0


def offset(origin, yaw, ahead, side):
    f, r = forward(yaw), right(yaw)
    return (origin[0] + f[0] * ahead + r[0] * side, origin[1] + f[1] * ahead + r[1] * side)


SIDES = {"front": 0.0, "right": 90.0, "behind": 180.0, "left": -90.0}


def side_of(player, yaw, p, margin=0.0):
    """Which side of a player at `player` looking along `yaw` the point lies on; None when
    it is within `margin` degrees of the line between two sides."""
    f, r = forward(yaw), right(yaw)
    d = (p[0] - player[0], p[1] - player[1])
    a = math.degrees(math.atan2(d[0] * r[0] + d[1] * r[1], d[0] * f[0] + d[1] * f[1]))
    if min(abs(abs(a) - 45.0), abs(abs(a) - 135.0)) < margin:
        return None
    if abs(a) <= 45.0:
        return "front"
    if abs(a) >= 135.0:
        return "behind"
    return "right" if a > 0 else "left"


class Ground:
    """What stands on an environment's ground, to keep spawns off it."""

    def __init__(self, name, env, night):
        self.buildings = env["buildings"]
        self.solids = []  # (x, z, radius)
        for c in env["cover"]:
            radius = {"wall": 2.6, "sandbags": 2.2, "log": 2.2, "rock": 1.8}.get(c["kind"], 1.4)
            self.solids.append((c["position"][0], c["position"][1], radius))
        for t in env["trees"]:
            self.solids.append((t[0], t[1], 1.2))
        if name == "nighttown" or night:
            for i in range(6):
                for x in (-9.0, 9.0):
                    self.solids.append((x, 40.0 - i * 18.0, 1.0))

    def in_building(self, p, margin):
        for b in self.buildings:
            (bx, bz), (sx, _, sz) = b["position"], b["size"]
            if abs(p[0] - bx) < sx / 2 + margin and abs(p[1] - bz) < sz / 2 + margin:
                return True
        return False

    def clear(self, p, margin=1.6):
        if abs(p[0]) > ARENA or abs(p[1]) > ARENA:
            return False
        if self.in_building(p, margin):
            return False
        return all(math.hypot(p[0] - x, p[1] - z) > r + 0.6 for x, z, r in self.solids)

    def near_buildings(self, p, within):
        best = 1e9
        for b in self.buildings:
            (bx, bz), (sx, _, sz) = b["position"], b["size"]
            dx = max(abs(p[0] - bx) - sx / 2, 0.0)
            dz = max(abs(p[1] - bz) - sz / 2, 0.0)
            best = min(best, math.hypot(dx, dz))
        return best <= within


class Layout:
    def __init__(self, ground, rng, player, yaw):
        self.ground, self.rng, self.player, self.yaw = ground, rng, player, yaw
        self.taken = [player]

    def free(self, p, spacing=2.2):
        return self.ground.clear(p) and all(math.hypot(p[0] - q[0], p[1] - q[1]) > spacing for q in self.taken)

    def hidden(self, p):
        """Whether a building stands between the player's start and `p`."""
        for b in self.ground.buildings:
            (bx, bz), (sx, _, sz) = b["position"], b["size"]
            for k in range(1, 40):
                t = k / 40.0
                q = (self.player[0] + (p[0] - self.player[0]) * t, self.player[1] + (p[1] - self.player[1]) * t)
                if abs(q[0] - bx) < sx / 2 and abs(q[1] - bz) < sz / 2:
                    return True
        return False

    def place(self, near, spread, side=None, minimum=0.0, maximum=1e9, hidden=False):
        """A clear point within `spread` of `near`, on `side` of the player if given; with
        `hidden`, out of his sight behind a building where there is one to hand."""
        if hidden:
            for attempt in range(600):
                s = spread * (1.0 + attempt / 150.0)
                p = (near[0] + self.rng.uniform(-s, s), near[1] + self.rng.uniform(-s, s))
                dist = math.hypot(p[0] - self.player[0], p[1] - self.player[1])
                if (minimum <= dist <= maximum and side_of(self.player, self.yaw, p, 6.0) == side
                        and self.free(p) and self.hidden(p)):
                    self.taken.append(p)
                    return (round(p[0], 1), round(p[1], 1))
        for attempt in range(400):
            s = spread * (1.0 + attempt / 100.0)
            p = (near[0] + self.rng.uniform(-s, s), near[1] + self.rng.uniform(-s, s))
            dist = math.hypot(p[0] - self.player[0], p[1] - self.player[1])
            if not (minimum <= dist <= maximum):
                continue
            if side and side_of(self.player, self.yaw, p, 6.0) != side:
                continue
            if self.free(p):
                self.taken.append(p)
                return (round(p[0], 1), round(p[1], 1))
        # Crowded there: anywhere clear on that side, nearest to where it was wanted.
        best = None
        for _ in range(4000):
            a = self.rng.uniform(0, 2 * math.pi)
            d = self.rng.uniform(max(minimum, 12.0), min(maximum, 60.0))
            p = (self.player[0] + math.sin(a) * d, self.player[1] + math.cos(a) * d)
            if (side and side_of(self.player, self.yaw, p, 6.0) != side) or not self.free(p):
                continue
            if best is None or math.dist(p, near) < math.dist(best, near):
                best = p
        if best is None:
            raise SystemExit("no clear ground near %s" % (near,))
        self.taken.append(best)
        return (round(best[0], 1), round(best[1], 1))


def soldier(p, weapon, yaw, patrol, role=None, roof=False):
    e = {"kind": "soldier", "position": [p[0], p[1]], "yaw": round(yaw, 1), "weapon": weapon}
    if patrol:
        e["patrol"] = [[q[0], q[1]] for q in patrol]
    if role:
        e["role"] = role
    if roof:
        e["roof"] = True
    return e


def weapon_mix(level, kind, rng):
    """The weapon of one soldier: SMGs close by, rifles in the open."""
    if kind == "village":
        return "smg" if rng.random() < 0.65 else "rifle"
    smg = 0.0 if level < 14 else min(0.3, 0.1 + (level - 14) * 0.005)
    return "smg" if rng.random() < smg else "rifle"


def patrol_round(layout, p):
    out = [p]
    for _ in range(2):
        for _ in range(40):
            q = (round(p[0] + layout.rng.uniform(-5, 5), 1), round(p[1] + layout.rng.uniform(-5, 5), 1))
            if layout.ground.clear(q):
                out.append(q)
                break
    return out


def player_start(ground, rng, kind, level):
    """A clear start looking across the arena (defence: nearer the middle, with room all round)."""
    for _ in range(2000):
        angle = rng.uniform(0, 360)
        radius = rng.uniform(8, 20) if kind == "defend" else rng.uniform(28, 42)
        p = (radius * math.sin(math.radians(angle)), radius * math.cos(math.radians(angle)))
        if not ground.clear(p, margin=2.5):
            continue
        if kind == "village" and not ground.near_buildings(p, 12.0):
            continue
        look_at = (rng.uniform(-8, 8), rng.uniform(-8, 8))
        yaw = yaw_towards(p, look_at)
        # The first view is of the field, not of a wall or a crate in the player's face.
        view = [offset(p, yaw + a, d, 0.0) for a in (-20.0, 0.0, 20.0) for d in range(1, 19)]
        if any(ground.in_building(q, 1.0) for q in view):
            continue
        near = [q for q in view if math.dist(q, p) <= 6.0]
        if any(math.hypot(q[0] - x, q[1] - z) < r for q in near for x, z, r in ground.solids):
            continue
        return (round(p[0], 1), round(p[1], 1)), round(yaw, 1)
    raise SystemExit("level %d: no start" % level)


def roofs_ahead(ground, player, yaw, nearest, farthest):
    out = []
    for b in ground.buildings:
        c = tuple(b["position"])
        d = math.hypot(c[0] - player[0], c[1] - player[1])
        if nearest <= d <= farthest and side_of(player, yaw, c) == "front" and b["size"][1] <= 9.0:
            out.append((d, c, b))
    out.sort()
    return out


def wave_sides(level, kind, waves):
    if kind == "defend":
        order = ["left", "right", "behind"]
    elif level < 15:
        order = ["left", "right"]
    else:
        order = ["right", "behind", "left"]
    start = level % len(order)
    return [order[(start + i) % len(order)] for i in range(waves)]


def lay_out(level, env_name, env, night, kind):
    rng = random.Random(1000 + level)
    ground = Ground(env_name, env, night)
    for _ in range(50):
        player, yaw = player_start(ground, rng, kind, level)
        if kind != "nest" or roofs_ahead(ground, player, yaw, 40.0, 62.0):
            break
    L = Layout(ground, rng, player, yaw)
    total, standing = enemy_count(level), standing_count(level)
    if kind == "defend":  # the fight is the waves: a few out in front, the rest from the sides
        standing = max(2, int(total * 0.35))
    standing = STANDING.get(level, standing)
    enemies, sides_named = [], []

    def face_player(p):
        return yaw_towards(p, player)

    def front_group(count, ahead, spread, weapon_of):
        centre = offset(player, yaw, ahead, rng.uniform(-ahead * 0.3, ahead * 0.3))
        for _ in range(count):
            # On a level whose fight was over too soon, the first is in sight and the others
            # wait behind the houses, to be found.
            hide = level in HIDDEN and bool(enemies)
            p = L.place(centre, spread, "front", 20.0, 60.0, hidden=hide)
            enemies.append(soldier(p, weapon_of(), face_player(p), patrol_round(L, p)))

    weapon = lambda: weapon_mix(level, kind, rng)
    if kind == "open":
        groups = max(1, standing // 3)
        for g in range(groups):
            ahead = CONTACT.get(level, rng.uniform(38, 52))
            front_group(standing // groups + (1 if g < standing % groups else 0), ahead, 6.0, weapon)
    elif kind == "village":
        for _ in range(standing):
            front_group(1, CONTACT.get(level, rng.uniform(18, 30)), 7.0, weapon)
    elif kind == "nest":
        roofs = roofs_ahead(ground, player, yaw, 40.0, 62.0)
        snipers = 1 if level < 40 else 2
        for d, c, b in roofs[:snipers]:
            enemies.append(soldier((round(c[0], 1), round(c[1], 1)), "sniper", face_player(c), [], roof=True))
        for _ in range(standing - len(enemies)):
            front_group(1, rng.uniform(30, 45), 8.0, weapon)
    elif kind == "defend":
        for _ in range(standing):
            front_group(1, rng.uniform(32, 45), 7.0, weapon)
    elif kind == "officer":
        ahead = rng.uniform(42, 50)
        centre = offset(player, yaw, ahead, rng.uniform(-8, 8))
        officer = L.place(centre, 3.0, "front", 30.0, 60.0)
        enemies.append(soldier(officer, "rifle", face_player(officer), patrol_round(L, officer), role="officer"))
        escort = min(standing - 1, 2 + level // 20)
        for _ in range(escort):
            p = L.place(officer, 3.0, "front", 25.0, 60.0)
            enemies.append(soldier(p, weapon(), face_player(p), [p], role="escort"))
        for _ in range(standing - 1 - escort):
            front_group(1, rng.uniform(28, 40), 8.0, weapon)
    elif kind == "hunt":
        raise AssertionError("level 1 keeps its deer")

    # The rest arrive in waves, each released by kills among those already out.
    waves = []
    left = total - len(enemies)
    count = 0 if left == 0 else (1 if left == 1 else 2 if left <= 8 else 3)
    if kind == "defend":
        count = min(3, left)
    sides = wave_sides(level, kind, count)
    released = len(enemies)
    for i in range(count):
        size = left // (count - i)
        left -= size
        side = sides[i]
        # A wave is the fight's next act, from where the player is not looking: once the
        # field is clear, or late in the campaign while the last of it still stands.
        after = max(0, released - overlap(level))
        distance = (34.0, 48.0) if side != "front" else (40.0, 54.0)
        group = []
        angle = SIDES[side]
        for _ in range(size):
            d = rng.uniform(*distance)
            for shrink in (1.0, 0.85, 0.7, 0.6):
                centre = (player[0] + forward(yaw + angle)[0] * d * shrink,
                          player[1] + forward(yaw + angle)[1] * d * shrink)
                if abs(centre[0]) < ARENA - 4 and abs(centre[1]) < ARENA - 4:
                    break
            p = L.place(centre, 6.0, side, 16.0, 60.0, hidden=True)
            # They come on towards where the player started.
            goal = L.ground.clear(offset(player, yaw + angle, 10.0, 0.0))
            target = offset(player, yaw + angle, 10.0, 0.0) if goal else player
            group.append(soldier(p, weapon(), face_player(p), [p, (round(target[0], 1), round(target[1], 1))]))
        wave = {"afterKills": after, "side": side, "enemies": group}
        if wave_delay(level) > 0.0:
            wave["delay"] = wave_delay(level)
        waves.append(wave)
        sides_named.append(side)
        released += size
    return player, yaw, enemies, waves, sides_named


def briefing(level, kind, sides, enemies):
    flank = [s for s in dict.fromkeys(sides) if s != "front"]
    where = ""
    if flank:
        names = {"left": "the left", "right": "the right", "behind": "behind you"}
        parts = [names[s] for s in flank]
        where = parts[0] if len(parts) == 1 else ", ".join(parts[:-1]) + " and " + parts[-1]
    snipers = sum(1 for e in enemies if e.get("roof"))
    if kind == "open":
        line = "Open ground: they hold the far side at rifle range."
        if where:
            line = "Open ground at rifle range; more come from %s." % where
    elif kind == "village":
        line = "Close quarters among the houses: the shotgun pays here."
    elif kind == "nest":
        line = ("A sniper on a rooftop covers them: move cover to cover."
                if snipers == 1 else "Snipers on two rooftops: take them first, from cover.")
        if level == 12:
            line = "First sniper: he watches from a rooftop. Keep moving."
    elif kind == "defend":
        line = "Hold this ground: waves come from %s." % (where or "the front")
    elif kind == "officer":
        line = "An officer, tougher than his men, leads an escort. Take him down."
        if level == 10:
            line = "First officer: he takes more hits and keeps his escort close."
    else:
        line = "A quiet start: one deer in the forest clearing."
    return line


def main():
    with open(PATH) as f:
        original = f.read()
    data = json.loads(original)
    old = {l["level"]: l for l in data["levels"]}
    levels = []
    for level in range(1, 61):
        env_name, night, kind = DESIGN[level]
        if kind == "hunt":
            l = dict(old[1])
            l["fight"] = "hunt"
            l["briefing"] = briefing(level, kind, [], [])
            levels.append(l)
            continue
        env = data["environments"][env_name]
        player, yaw, enemies, waves, sides = lay_out(level, env_name, env, night, kind)
        n = len(enemies) + sum(len(w["enemies"]) for w in waves)
        levels.append({
            "level": level,
            "environment": env_name,
            "night": night,
            "fight": kind,
            "briefing": briefing(level, kind, sides, enemies),
            "objective": "Eliminate %d enemy soldiers" % n,
            "player": {"position": [player[0], player[1]], "yaw": yaw},
            "enemies": enemies,
            "waves": waves,
            "enemiesNumber": n,
        })
        if level in ACCURACY_SHIFT:
            levels[-1]["accuracyShift"] = ACCURACY_SHIFT[level]
    data["levels"] = levels
    # The places stay byte for byte; one level a line, so a diff shows a level.
    head = original[: original.index('"levels": [')]
    out = [head + '"levels": [']
    out.append(",\n".join("  " + json.dumps(l) for l in levels))
    out.append(" ]\n}\n")
    with open(PATH, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
