"""tools/levels/placement.py — the check that every object a level description places on the road
is sound: a kind the game has, inside the zombies' lane, clear of the start, the house, the
zombies and the other objects, a car with room to drive, and gun boxes holding guns that exist.

check() returns one line per problem, each naming the level, the object (its kind, its number
among that kind, its place in the description's list) and what is wrong; no lines means sound."""

import re

# The kinds of object a description may place, and the template each one is.
TEMPLATES = {
    "ammo": "Prefabs/Pickups/BulletSupply",
    "rockets": "Prefabs/Pickups/RPGBulletSupply",
    "double_attack": "Prefabs/Pickups/BuffDoubleAttack",
    "headshot": "Prefabs/Pickups/BuffHeadShot",
    "gun": "Prefabs/Pickups/PickUpGun",
    "roadblock": "Prefabs/Obstacles/RoadBlock",
    "sandbags": "Prefabs/Obstacles/Sandbags",
    "fallen_pole": "Prefabs/Obstacles/FallenPole",
    "car": "Prefabs/Battle/Car",
}
OBJECT_FIELDS = {"kind", "x", "z", "comment"}
GUN_FIELDS = OBJECT_FIELDS | {"weapons"}

LANE = 3.5               # the zombies walk |x| <= 3.5; anything further out the player never meets
START_CLEAR = 10         # the player's rig stands at z = 0 when the battle starts
HOUSE_CLEAR = 10         # nothing in the house's doorway
NEAR_Z = 4               # two objects closer than this in z ...
APART_X = 2.5            # ... stand at least this far apart in x, or the player takes both at once
CAR_ROAD = 60            # a car drives 15 m/s for 12 s: it needs a run at the zombies before the house
FIRST_LEVEL_CLEAR = 40   # the first battle's hints stop the player at z = 15 and 30: keep that road bare
ZOMBIE_CLEAR_Z = 3       # an object keeps this far in z from a zombie row ...
ZOMBIE_NEAR_X = 2.5      # ... that stands within this in x of it
EPSILON = 1e-9
# Weapon types a box cannot hold: the car (3) and the dagger (6).
NOT_IN_BOXES = {3: "the car", 6: "the dagger"}
GUN_ENTRY = re.compile(r"[0-9]+,[0-9]+")


def number(value):
    """A number as messages and scenes show it: at most two decimals, whole numbers bare."""
    rounded = round(float(value), 2)
    if rounded == 0:
        return "0"
    if rounded == int(rounded):
        return str(int(rounded))
    return repr(rounded)


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def label_objects(objects):
    """For each object of a description's list, how messages name it: "<kind> <n>" (its number
    among the objects of its kind, from 1) with its place in the list."""
    seen, labels = {}, []
    for index, obj in enumerate(objects):
        kind = obj.get("kind") if isinstance(obj, dict) else None
        kind = kind if isinstance(kind, str) else "object"
        seen[kind] = seen.get(kind, 0) + 1
        labels.append(kind + " " + str(seen[kind]) + " (object " + str(index + 1) + " of the list)")
    return labels


def _gun_problems(obj, weapons):
    entries = obj.get("weapons")
    if not isinstance(entries, list) or not entries:
        return ["needs \"weapons\": a list of at least one \"<weapon ID>,<weapon level>\""]
    problems = []
    for entry in entries:
        if not isinstance(entry, str) or not GUN_ENTRY.fullmatch(entry):
            problems.append("entry " + repr(entry) + " is not \"<weapon ID>,<weapon level>\" "
                            "(two whole numbers, one comma, no spaces)")
            continue
        weapon_id, level = (int(part) for part in entry.split(","))
        if weapon_id not in weapons.types:
            problems.append("entry \"" + entry + "\": no weapon " + str(weapon_id) + " in Json/WeaponReference.json")
        elif weapons.types[weapon_id] in NOT_IN_BOXES:
            problems.append("entry \"" + entry + "\": weapon " + str(weapon_id) + " is " +
                            NOT_IN_BOXES[weapons.types[weapon_id]] + " (WeaponType " +
                            str(weapons.types[weapon_id]) + "), not a gun for a box")
        elif level not in weapons.levels.get(weapon_id, ()):
            problems.append("entry \"" + entry + "\": weapon " + str(weapon_id) + " has no level " + str(level) +
                            " in Json/WeaponLevelReference.json")
    return problems


def _own_problems(level, obj, house, weapons):
    """What is wrong with one object on its own; the shape first, since the rest needs it."""
    if not isinstance(obj, dict):
        return ["is not an object with \"kind\", \"x\" and \"z\""], False
    kind = obj.get("kind")
    if kind not in TEMPLATES:
        return ["unknown kind " + repr(kind) + " (the kinds are " + ", ".join(sorted(TEMPLATES)) + ")"], False
    problems = []
    unknown = sorted(set(obj) - (GUN_FIELDS if kind == "gun" else OBJECT_FIELDS))
    if unknown:
        problems.append("unknown field \"" + unknown[0] + "\" (an object has " +
                        ", ".join(sorted(GUN_FIELDS if kind == "gun" else OBJECT_FIELDS)) + ")")
    if not _is_number(obj.get("x")) or not _is_number(obj.get("z")):
        return problems + ["needs numbers \"x\" and \"z\""], False
    x, z = obj["x"], obj["z"]
    if abs(x) > LANE + EPSILON:
        problems.append("x " + number(x) + " is outside the zombies' lane (|x| <= " + number(LANE) + ")")
    if z < START_CLEAR - EPSILON:
        problems.append("z " + number(z) + " is before z = " + number(START_CLEAR) + ", where the player starts")
    if z > house - HOUSE_CLEAR + EPSILON:
        problems.append("z " + number(z) + " is within " + number(HOUSE_CLEAR) + " m of the final house (z = " +
                        number(house) + ")")
    if level == 1 and z < FIRST_LEVEL_CLEAR - EPSILON:
        problems.append("z " + number(z) + " is before z = " + number(FIRST_LEVEL_CLEAR) +
                        ", where the first battle's hints stop the player")
    if kind == "car":
        if abs(x) > EPSILON:
            problems.append("a car stands at x = 0, in the middle of the road the player walks (not x " + number(x) + ")")
        if house - z < CAR_ROAD - EPSILON:
            problems.append("a car needs " + number(CAR_ROAD) + " m of road before the house (z = " + number(house) +
                            "), it has " + number(house - z))
    if kind == "gun":
        problems += _gun_problems(obj, weapons)
    return problems, True


def check(level, objects, house, zombies, weapons):
    """Every problem of one level's objects. `zombies` are the level's rows (dicts with ID, X, Z),
    `weapons` has .types {ID: WeaponType} and .levels {ID: set of levels}."""
    labels = label_objects(objects)
    problems, placed = [], []
    for index, obj in enumerate(objects):
        own, has_place = _own_problems(level, obj, house, weapons)
        problems += ["level " + str(level) + ": " + labels[index] + ": " + line for line in own]
        if not has_place:
            continue
        placed.append(index)
        for row in zombies:
            if abs(row["Z"] - obj["z"]) < ZOMBIE_CLEAR_Z - EPSILON and abs(row["X"] - obj["x"]) <= ZOMBIE_NEAR_X + EPSILON:
                problems.append("level " + str(level) + ": " + labels[index] + ": at x " + number(obj["x"]) +
                                ", z " + number(obj["z"]) + " it stands on zombie " + str(row["ID"]) + " (x " +
                                number(row["X"]) + ", z " + number(row["Z"]) + "); keep " +
                                number(ZOMBIE_CLEAR_Z) + " m in z from rows within " + number(ZOMBIE_NEAR_X) + " m in x")
    for a_at, a in enumerate(placed):
        for b in placed[a_at + 1:]:
            first, second = objects[a], objects[b]
            if abs(first["z"] - second["z"]) < NEAR_Z - EPSILON and abs(first["x"] - second["x"]) < APART_X - EPSILON:
                problems.append("level " + str(level) + ": " + labels[b] + ": at x " + number(second["x"]) + ", z " +
                                number(second["z"]) + " it is too close to " + labels[a] + " at x " +
                                number(first["x"]) + ", z " + number(first["z"]) + " (objects closer than " +
                                number(NEAR_Z) + " m in z stand " + number(APART_X) + " m apart in x)")
    return problems
