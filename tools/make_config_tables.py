#!/usr/bin/env python3
"""Writes the seven configuration tables of assets/Json/ from the design below.

The tables are the shipped data; this script is how they are designed and kept consistent
(levels, rewards, upgrade curves, the zombie roads). Edit the design here and run

    tools/make_config_tables.py            # rewrites assets/Json/*.json and SPRITES.md
    tools/make_config_tables.py --summary  # also prints each level's road
    tools/make_config_tables.py --verify   # writes nothing; fails naming every shipped file
                                           # that differs from the design (a test runs this)

The output is deterministic: the same design always writes the same files.

Numbers worth knowing when changing the design:
- the player walks MoveSpeed units per physics step (60 per second): 0.08 is 4.8 units/s;
- a zombie starts with Hp + 5 x the current level, so base Hp ramps gently on top of that;
- a bite lands once per frame for 0.2 s (about 12 times), so Attack 1 costs about 12 of the
  player's 100 hit points, and a zombie never bites when its Attack exceeds what is left:
  attacks are kept to divisors of 100 so that bites can finish the player;
- walkers head for z = 0 once their distance to it is within SearchRange, so theirs is large
  (they come at the player as soon as they are created); standers get a SearchRange that never
  triggers (they stand, or patrol towards the player); runners lie under the road until the
  player is within SearchRange (+8), then rise and charge;
- the final house of a level belongs at the level's last zombie Z + HOUSE_MARGIN.
"""

import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "Json"

ROAD_COUNT = 20  # the level scenes' roads: level L is fought on road (L - 1) % 20 + 1
LEVEL_COUNT = 60  # the campaign; past its end the levels wrap onto the table again
CHALLENGES = (-1, -2, -3)
ROAD_START = 45.0  # past the tutorial's hints (shoot at 15, move at 30) and its zombie
HOUSE_MARGIN = 30.0
MAX_LEVEL = 10  # highest upgrade level; its Price is -1

# --- weapons -------------------------------------------------------------------------------

HANDGUN, MACHINE_GUN, CAR, SHOTGUN, RPG, DAGGER = 1, 2, 3, 4, 5, 6

# HUD bullet pictures per ammunition kind: sprite base, per row, spacing across and down.
AMMO = {
    "Handgun": ("Handgun", 10, 22, 56),
    "Rifle": ("Rifle", 25, 14, 50),
    "Shell": ("Shell", 8, 30, 60),
    "Rocket": ("Rocket", 4, 40, 80),
}

# Upgrade price from level L to L + 1 is the gun's base price times this factor (L = 1..9).
PRICE_STEPS = [1.0, 1.4, 1.9, 2.5, 3.2, 4.0, 5.0, 6.2, 7.5]
# The last four upgrades of a gun (from level 6 on) cost this much more again: they are what the
# long campaign's rising rewards go to. The first twenty levels pay for about five upgrades of
# the guns they unlock; from level 21 on a player perfects the gun they carry, and a gun taken
# to level 10 has cost most of what the sixty levels pay.
LATE_PRICE_FACTORS = [1, 1, 1, 1, 1, 1.8, 3.0, 4.8, 7.5]

# Guns sold in the armory, in armory order. Per-level values run from level 1 to level 10;
# level 0 (not yet owned: a gun picked up on the road, the bonus gun on trial) has level 1's
# values and the purchase price. The first gun is the one every player owns from the start.
# Nobody buys it, so its Price is seen in one place only: the upgrade tutorial on level 3 shows
# it as the price of the upgrade it teaches, and the armory then upgrades the gun in hand at
# level 1. build() sets it to that gun's first upgrade price.
GUNS = [
    dict(ID=201, Name="Pistol", Model="Handgun5", WeaponType=HANDGUN, NeedFragment=0, Price=None,
         MinRange=1.0, BreakRange=12.0, Angle=50, Radius=1.2, SightOffsetConstant=2.5, RecoilConstant=-4.0,
         RiseConstant=1.0, AttackInterval=350, ammo="Handgun", upgrade=200,
         attack=(10, 40), mag=(12, 18), carry=(60, 120), headshot=(80, 200), range=(30, 40)),
    dict(ID=202, Name="Revolver", Model="Revolver1", WeaponType=HANDGUN, NeedFragment=20, Price=1200,
         MinRange=1.0, BreakRange=12.0, Angle=40, Radius=1.0, SightOffsetConstant=2.5, RecoilConstant=-7.0,
         RiseConstant=2.0, AttackInterval=550, ammo="Handgun", upgrade=260,
         attack=(22, 80), mag=(6, 8), carry=(36, 60), headshot=(150, 320), range=(36, 48)),
    dict(ID=203, Name="SMG", Model="SMG2", WeaponType=MACHINE_GUN, NeedFragment=20, Price=1600,
         MinRange=1.0, BreakRange=12.0, Angle=60, Radius=1.5, SightOffsetConstant=2.0, RecoilConstant=-1.5,
         RiseConstant=0.5, AttackInterval=110, ammo="Rifle", upgrade=320,
         attack=(6, 24), mag=(30, 40), carry=(210, 330), headshot=(30, 90), range=(30, 40)),
    dict(ID=204, Name="Sawn-Off", Model="SawnOffShotgun", WeaponType=SHOTGUN, NeedFragment=30, Price=2000,
         MinRange=0.5, BreakRange=10.0, Angle=80, Radius=2.5, SightOffsetConstant=2.0, RecoilConstant=-9.0,
         RiseConstant=3.0, AttackInterval=800, ammo="Shell", upgrade=380,
         attack=(45, 150), mag=(4, 6), carry=(32, 48), headshot=(0, 0), range=(16, 22)),
    dict(ID=205, Name="Compact SMG", Model="SMG5", WeaponType=MACHINE_GUN, NeedFragment=30, Price=2400,
         MinRange=1.0, BreakRange=12.0, Angle=60, Radius=1.5, SightOffsetConstant=2.0, RecoilConstant=-1.2,
         RiseConstant=0.5, AttackInterval=90, ammo="Rifle", upgrade=440,
         attack=(9, 32), mag=(35, 45), carry=(245, 360), headshot=(40, 110), range=(32, 42)),
    dict(ID=206, Name="Pump Shotgun", Model="Shotgun", WeaponType=SHOTGUN, NeedFragment=30, Price=2800,
         MinRange=0.5, BreakRange=10.0, Angle=70, Radius=2.2, SightOffsetConstant=2.0, RecoilConstant=-8.0,
         RiseConstant=3.0, AttackInterval=650, ammo="Shell", upgrade=500,
         attack=(70, 220), mag=(6, 8), carry=(48, 64), headshot=(0, 0), range=(20, 26)),
    dict(ID=207, Name="Assault Rifle", Model="AssaultRifle", WeaponType=MACHINE_GUN, NeedFragment=30, Price=3200,
         MinRange=1.0, BreakRange=12.0, Angle=50, Radius=1.4, SightOffsetConstant=2.2, RecoilConstant=-1.8,
         RiseConstant=0.6, AttackInterval=125, ammo="Rifle", upgrade=560,
         attack=(16, 52), mag=(30, 40), carry=(270, 400), headshot=(60, 150), range=(40, 50)),
    # The bonus gun (Define::BounsGunID): offered free for one level on the main menu, and the
    # last gun the levels' fragments unlock, on level 20. Its upgrades are the long campaign's:
    # priced after what levels 21-60 pay, about one upgrade every four or five levels, so that
    # a player carrying it reaches level 10 near the end with most of the coins spent.
    dict(ID=208, Name="Battle Rifle", Model="AssaultRifle3", WeaponType=MACHINE_GUN, NeedFragment=40, Price=3600,
         MinRange=1.0, BreakRange=12.0, Angle=50, Radius=1.5, SightOffsetConstant=2.2, RecoilConstant=-2.0,
         RiseConstant=0.7, AttackInterval=105, ammo="Rifle", upgrade=640,
         attack=(22, 70), mag=(40, 50), carry=(280, 400), headshot=(80, 180), range=(42, 52),
         prices=(3000, 5500, 6500, 7500, 8500, 10500, 12000, 14000, 16000)),
]

# Weapons the armory never lists. They have level rows too (their saved level is always 0,
# and a gun drop may hand them out at any level), but no upgrades: every Price is -1.
SPECIAL_WEAPONS = [
    # Fired from a road pickup or from the HUD's rocket button; a rocket box adds BulletCount rockets.
    dict(ID=209, Name="Rocket Launcher", Model="RPG", WeaponType=RPG, NeedFragment=0, Price=0,
         MinRange=8.0, BreakRange=12.0, Range=45.0, Angle=30, Radius=2.0, SightOffsetConstant=1.5,
         RecoilConstant=-10.0, RiseConstant=4.0, Attack=0, AttackInterval=1200, BulletCount=3, ammo="Rocket",
         attack=(0, 0), mag=(1, 1), carry=(2, 4), headshot=(0, 0), range=(45, 45)),
    # The challenge's weapon and the last resort when every gun is dry: never runs out, and a
    # stab kills. Its reach is its own Range, not a level's.
    dict(ID=210, Name="Combat Knife", Model="Dagger1", WeaponType=DAGGER, NeedFragment=0, Price=0,
         MinRange=0.0, BreakRange=3.5, Range=4.5, Angle=120, Radius=1.2, SightOffsetConstant=3.0,
         RecoilConstant=0.0, RiseConstant=0.0, Attack=100, AttackInterval=450, BulletCount=1, ammo=None,
         attack=(100, 100), mag=(1, 1), carry=(0, 0), headshot=(0, 0), range=(4.5, 4.5)),
]

CAR_WEAPON = dict(ID=301, Name="Pickup Truck", Model="Car", WeaponType=CAR, NeedFragment=0, Price=0,
                  MinRange=0.0, BreakRange=0.0, Range=0.0, Angle=0, Radius=0.0, SightOffsetConstant=0.0,
                  RecoilConstant=0.0, RiseConstant=0.0, Attack=9999, AttackInterval=0, BulletCount=1,
                  CarryBulletCount=0, BulletAttackRadius=0, BulletRowDistance=0, BulletColumnDistance=0,
                  PerRowCount=1, OilMass=12, MoveSpeed=15.0, IconShadow="", Icon="", BulletIcon="",
                  GrayBulletIcon="", HeadShot=0)


def upgrade_price(gun, level):
    """Coins to take the gun from level L to L + 1 (L = 1..9)."""
    if "prices" in gun:
        return gun["prices"][level - 1]
    return int(round(gun["upgrade"] * PRICE_STEPS[level - 1] * LATE_PRICE_FACTORS[level - 1] / 10) * 10)


def lerp(pair, level):
    low, high = pair
    return low + (high - low) * (level - 1) / (MAX_LEVEL - 1)


def carry_in_magazines(carry, magazine):
    return int(round(carry / magazine)) * magazine if magazine > 0 else 0


def level_values(gun, level):
    """A gun's per-level values; level 0 plays like level 1."""
    at = max(level, 1)
    return dict(
        Range=round(lerp(gun["range"], at) * 2) / 2,
        Attack=round(lerp(gun["attack"], at)),
        BulletCount=math.floor(lerp(gun["mag"], at)),
        # The reserve is whole magazines.
        CarryBulletCount=carry_in_magazines(lerp(gun["carry"], at), math.floor(lerp(gun["mag"], at))),
        HeadShot=round(lerp(gun["headshot"], at) / 5) * 5,
    )


def weapon_row(gun):
    lv1 = level_values(gun, 1)
    ammo = AMMO[gun["ammo"]] if gun["ammo"] else None
    row = dict(
        ID=gun["ID"], Name=gun["Name"], Model=gun["Model"], NeedFragment=gun["NeedFragment"], Price=gun["Price"],
        MinRange=gun["MinRange"], BreakRange=gun["BreakRange"], Range=gun.get("Range", float(lv1["Range"])),
        Angle=gun["Angle"], Radius=gun["Radius"], SightOffsetConstant=gun["SightOffsetConstant"],
        RecoilConstant=gun["RecoilConstant"], RiseConstant=gun["RiseConstant"],
        Attack=gun.get("Attack", lv1["Attack"]), AttackInterval=gun["AttackInterval"], WeaponType=gun["WeaponType"],
        BulletCount=gun.get("BulletCount", lv1["BulletCount"]), CarryBulletCount=lv1["CarryBulletCount"],
        BulletAttackRadius=0,
        BulletRowDistance=ammo[2] if ammo else 0, BulletColumnDistance=ammo[3] if ammo else 0,
        PerRowCount=ammo[1] if ammo else 1,
        OilMass=0, MoveSpeed=0.0,
        IconShadow="Shadow_" + gun["Model"], Icon="Icon_" + gun["Model"],
        BulletIcon="Bullet_" + ammo[0] if ammo else "", GrayBulletIcon="BulletGray_" + ammo[0] if ammo else "",
        HeadShot=lv1["HeadShot"],
    )
    return row


def level_rows(gun, for_sale):
    rows = []
    for level in range(0, MAX_LEVEL + 1):
        values = level_values(gun, level)
        if not for_sale or level == MAX_LEVEL:
            price = -1
        elif level == 0:
            price = gun["Price"]
        else:
            price = upgrade_price(gun, level)
        rows.append(dict(ID=gun["ID"] * 100 + level, WeaponID=gun["ID"], WeaponLevel=level, Range=float(values["Range"]),
                         Angle=gun["Angle"], Radius=gun["Radius"], Attack=values["Attack"],
                         BulletCount=values["BulletCount"], CarryBulletCount=values["CarryBulletCount"],
                         HeadShot=values["HeadShot"], Price=price, DiamondCost=0))
    return rows


# --- levels ----------------------------------------------------------------------------------

# Each level's road, as beats from the start of the road to the house:
#   g<k> a group of k standing (or patrolling) zombies      s<k> k stragglers along the road
#   l<k> a line of k across the road                        w<k> k walkers coming at the player
#   a<k> an ambush of k runners lying under the road        b<k> k brutes, the tough end
ROADS = {
    1: "g3 s2 l2 g3",
    2: "g3 s2 a1 g4 s2",
    3: "g3 w2 s2 a2 g4",
    4: "g4 w2 l3 a2 s2 g3",
    5: "g4 w3 a2 l3 g3 b1",
    6: "g4 s3 w3 a2 l3 g4",
    7: "g4 w3 a3 l3 s2 g4 a2",
    8: "g5 w3 a3 l4 g4 a2 b1",
    9: "g5 w4 a3 l4 s3 g4 a2 b1",
    10: "g5 w4 a3 l4 g5 a3 b2",
    11: "g5 w4 a3 l4 s3 g5 a3 b1",
    12: "g5 w4 a4 l4 g5 w3 a3 b1",
    13: "g6 w4 a4 l4 s3 g5 a4 b2",
    14: "g6 w5 a4 l5 g5 w3 a4 b2",
    15: "g6 w5 a4 l5 s3 g6 a4 b3",
    16: "g6 w5 a5 l5 g6 w4 a4 b2",
    17: "g6 w5 a5 l5 s3 g6 w4 a5 b2",
    18: "g6 w6 a5 l5 g6 w4 a5 s3 b3",
    19: "g6 w6 a6 l6 g6 w5 a5 s3 b3",
    20: "g6 w6 a6 l6 g6 w5 a6 s3 b4",
}
# Every challenge scene uses these rows (level -1): played with the knife, so standing groups
# to cut through and runners to time, tuned like level 15.
CHALLENGE_ROAD = "g4 a3 l3 g4 a4 s3 g4 a4 l4 b2"
CHALLENGE_TIER = 15

DESCRIPTIONS = {
    1: "Main Street. A few stragglers stand between you and the safe house.",
    2: "Gas Station. Something is lying under the asphalt.",
    3: "Suburbs. The slow ones have started walking.",
    4: "School Road. They are crowding the crossings.",
    5: "Old Bridge. A big one guards the far end.",
    6: "Farmland. The fields are not empty.",
    7: "Motel Strip. They come out of every door.",
    8: "Quarry Road. Runners in the dust.",
    9: "Pine Forest. Keep moving, keep shooting.",
    10: "Dam Crossing. Two brutes hold the dam.",
    11: "Truck Stop. The horde has found the highway.",
    12: "Industrial Park. Walkers in every lane.",
    13: "Rail Yard. An ambush between the wagons.",
    14: "Hospital Hill. The sick are back on their feet.",
    15: "Military Checkpoint. The soldiers did not make it.",
    16: "Burning Town. Smoke hides the runners.",
    17: "Airfield. Open ground and nowhere to hide.",
    18: "Harbour. They climb out of the water.",
    19: "City Gates. The last road into the city.",
    20: "Dead End. The final house. Make it count.",
    -1: "Challenge. Knife only: cut your way through.",
    -2: "Challenge. Knife only: the horde is hungrier.",
    -3: "Challenge. Knife only: survive the gauntlet.",
}

# First-win fragments: the levels whose first win pays towards each locked gun, in order. The
# fragments of a gun's levels add up to its NeedFragment, so its last level unlocks it.
FRAGMENT_SCHEDULE = [
    (202, [1, 2]),
    (203, [3, 4]),
    (204, [5, 6, 7]),
    (205, [8, 9, 10]),
    (206, [11, 12, 13]),
    (207, [14, 15, 16]),
    (208, [17, 18, 19, 20]),
]

CHALLENGE_REWARDS = {-1: 1000, -2: 1200, -3: 1400}  # the 3-star reward, which the challenge dialog pays


def star_rewards(top):
    return {1: round_to(top * 0.5, 5), 2: round_to(top * 0.75, 5), 3: top}


def round_to(value, step):
    return int(round(value / step) * step)


def level_reward(level):
    # 1 star pays 100 at level 1, rising 15 a level; 2 stars half as much again; 3 stars double.
    one = 100 + 15 * (level - 1)
    return {1: one, 2: round_to(one * 1.5, 5), 3: one * 2}


# Zombie kinds by tier (the level, or CHALLENGE_TIER): the base Hp before the level's +5 each.
def stander(tier):
    return dict(Name="Stander", Model="Zombie1", Hp=10 + 2 * (tier - 1), Attack=1 if tier <= 5 else 2,
                Speed=0, SpeedType=0, SearchRange=5.0, AttackRange=2.0)


def walker(tier):
    return dict(Name="Walker", Model="Zombie1", Hp=10 + 2 * (tier - 1), Attack=1 if tier <= 5 else 2,
                Speed=1 if tier < 10 else 2, SpeedType=1, SearchRange=999.0, AttackRange=2.0)


def runner(tier):
    speed = 6 if tier <= 6 else 7 if tier <= 12 else 8 if tier <= 17 else 9
    return dict(Name="Runner", Model="Zombie2", Hp=8 + (3 * (tier - 1)) // 2, Attack=1 if tier <= 7 else 2,
                Speed=speed, SpeedType=2, SearchRange=float(25 + tier // 2), AttackRange=2.0)


def brute(tier):
    return dict(Name="Brute", Model="Zombie3", Hp=40 + 8 * (tier - 1), Attack=2 if tier < 10 else 4,
                Speed=1, SpeedType=1, SearchRange=999.0, AttackRange=2.5)


# --- the long campaign ------------------------------------------------------------------------

# Levels 21-60 go round the twenty roads again, twice: each loop keeps a road's zombies where
# they stood (so its pickups, obstacles, car and house stay where the scene has them) and adds
# companions beside them, and every zombie of the loop is tougher, faster and bites harder.
# The game adds 5 hit points a level on top of the rows' Hp, so a loop is already 100 tougher.
LOOP_EXTRA = (0.0, 0.3, 0.6)  # companions per zombie of the road, by loop
LOOP_HP = {"Stander": 8, "Walker": 8, "Runner": 6, "Brute": 40}  # base Hp added per loop
LOOP_SPEED = {"Walker": 1, "Runner": 1}  # running speed added per loop
LOOP_NAMES = {1: "a second time", 2: "a third time"}
LEVELS_TOOL = ROOT / "tools" / "levels" / "levels.json"


def road_of(level):
    """The road (1-20, the scene whose pickups and house the level reuses) a level is fought on."""
    return (level - 1) % ROAD_COUNT + 1


def loop_of(level):
    return (level - 1) // ROAD_COUNT


def bite_in_loop(attack, loop):
    """Bites grow by loop, kept to divisors of 100 so that bites can finish the player."""
    ladder = (1, 2, 4, 5)
    at = ladder.index(attack) if attack in ladder else len(ladder) - 1
    return ladder[min(at + loop, len(ladder) - 1)] if loop else attack


def in_loop(stats, loop):
    stats = dict(stats)
    stats["Hp"] += LOOP_HP[stats["Name"]] * loop
    stats["Speed"] += LOOP_SPEED.get(stats["Name"], 0) * loop
    # Every loop's bites are at least 2; in the third the runners and brutes bite a step harder
    # (4 and 5), the slow ones stay at 2 and come in greater numbers instead.
    if loop >= 1:
        stats["Attack"] = max(stats["Attack"], 2)
    if loop >= 2 and stats["Name"] in ("Runner", "Brute"):
        stats["Attack"] = bite_in_loop(stats["Attack"], 1)
    if stats["Name"] == "Runner":
        stats["SearchRange"] += 2.0 * loop  # they rise from further off
    return stats


def road_objects():
    """The pickups, obstacles and cars of each road (tools/levels/levels.json): the companions
    of a loop keep clear of them, as the levels tool checks."""
    value = json.loads(LEVELS_TOOL.read_text(encoding="utf-8"))
    return {entry["level"]: entry["objects"] for entry in value["levels"] if "objects" in entry}


def add_companions(placed, loop, objects, seed):
    """The road's zombies with companions beside some of them: LOOP_EXTRA[loop] per zombie,
    each on the road (|x| <= 3.5), clear of the others, of every object by the levels tool's
    rule (3 m in z where within 2.5 m in x), and no further up the road than its last zombie,
    so that the house stays where the road's scene has it."""
    rnd = random.Random(seed)
    count = math.ceil(len(placed) * LOOP_EXTRA[loop])
    last = max(z for _, _, z in placed)
    result = list(placed)
    chosen = list(placed)
    rnd.shuffle(chosen)
    offsets = [(dx, dz) for dz in (0.0, 1.5, -1.5, 3.0, -3.0) for dx in (1.6, -1.6, 2.4, -2.4, 0.0)]
    for kind, x, z in chosen * 2:
        if count == 0:
            break
        rnd.shuffle(offsets)
        for dx, dz in offsets:
            cx, cz = round(x + dx, 1), z + dz
            if abs(cx) > 3.5 or cz > last or cz < ROAD_START:
                continue
            if any(math.hypot(cx - ox, cz - oz) < 1.2 for _, ox, oz in result):
                continue
            if any(abs(cz - o["z"]) < 3.0 + 0.01 and abs(cx - o["x"]) < 2.5 + 0.01 for o in objects):
                continue
            result.append((kind, cx, cz))
            count -= 1
            break
    return sorted(result, key=lambda p: p[2])


def lay_road(road, tier, seed):
    """Places the beats of a road; returns (kind, x, z) tuples in road order."""
    rnd = random.Random(seed)

    def jitter(spread):
        return (rnd.random() * 2 - 1) * spread

    def lane(limit=3.5):
        return round(jitter(limit), 1)

    placed = []
    z = ROAD_START
    gap = max(14.0 - 0.2 * tier, 10.0)
    for beat in road.split():
        kind, count = beat[0], int(beat[1:])
        if kind == "g":  # a knot of standers across the lanes
            length = 10.0 + 2.0 * count
            for i in range(count):
                x = -3.0 + 6.0 * (i + 0.5) / count + jitter(0.6)
                placed.append((stander, round(x, 1), z + length * rnd.random()))
        elif kind == "s":  # stragglers spread out
            length = 12.0 * count
            for i in range(count):
                placed.append((stander, lane(), z + 12.0 * i + 4.0 + jitter(3.0)))
        elif kind == "l":  # a wall across the road
            length = 6.0
            for i in range(count):
                x = -3.5 + 7.0 * i / max(count - 1, 1)
                placed.append((stander, round(x, 1), z + 3.0 + jitter(1.0)))
        elif kind == "w":
            length = 8.0 * count
            for i in range(count):
                placed.append((walker, lane(), z + 8.0 * i + 4.0 + jitter(2.0)))
        elif kind == "a":  # runners under the road, in the player's likely lanes
            length = 7.0 * count
            for i in range(count):
                placed.append((runner, lane(3.0), z + 7.0 * i + 3.5 + jitter(1.5)))
        elif kind == "b":
            length = 12.0 * count
            for i in range(count):
                placed.append((brute, lane(2.0), z + 12.0 * i + 6.0))
        else:
            raise ValueError("unknown beat " + beat)
        z += length + gap
    placed.sort(key=lambda p: p[2])
    # Keep every zombie clear of the others, moving it a little further up the road if needed.
    spaced = []
    for kind, x, z in placed:
        z = round(z * 2) / 2
        while any(math.hypot(x - ox, z - oz) < 1.2 for _, ox, oz in spaced):
            z += 1.0
        spaced.append((kind, x, z))
    return sorted(spaced, key=lambda p: p[2])


def zombie_rows(level_id, road, tier, first_id, loop=0, objects=()):
    rows = []
    placed = lay_road(road, tier, seed=1000 + (road_of(level_id) if level_id > 0 else level_id))
    if loop:
        placed = add_companions(placed, loop, objects, seed=5000 + level_id)
    for i, (kind, x, z) in enumerate(placed):
        stats = in_loop(kind(tier), loop)
        rows.append(dict(ID=first_id + i, Name=stats["Name"], LevelID=level_id, Hp=stats["Hp"], Attack=stats["Attack"],
                         Speed=stats["Speed"], SpeedType=stats["SpeedType"], BornRange=70.0,
                         SearchRange=stats["SearchRange"], AttackRange=stats["AttackRange"], Model=stats["Model"],
                         X=x, Z=z, ZombieType=1))
    return rows


def description(level):
    if level <= ROAD_COUNT or level < 0:
        return DESCRIPTIONS[level]
    place = DESCRIPTIONS[road_of(level)].split(".", 1)[0]
    return "{} {}: more of them, tougher and faster.".format(place, LOOP_NAMES[loop_of(level)])


def mission_rows(level_id, zombie_count, rewards, fragment_item, fragment_amount, first_id, icon, next_icon):
    counts = {1: 0, 2: math.ceil(zombie_count * 0.5), 3: math.ceil(zombie_count * 0.8)}
    rows = []
    for stars in (1, 2, 3):
        rows.append(dict(
            ID=first_id + stars, LevelID=level_id, Stars=stars, MissionType=1 if stars == 1 else 2, WeaponID=0,
            TargetID=0, Count=counts[stars],
            Description="Reach the house" if stars == 1 else "Kill {} zombies".format(counts[stars]),
            MissionDescription=description(level_id), FirstRewardItem=fragment_item,
            FirstRewardAmout=fragment_amount, StarsGoldReward=rewards[stars], StarsDiamondReward=0,
            CurrentLevelIcon=icon, NextLevelIcon=next_icon))
    return rows


def gun_by_id(weapon_id):
    return next(g for g in GUNS if g["ID"] == weapon_id)


def gun_in_hand_at_tutorial(fragments):
    """The gun a player holds on level 3: the first gun, unless the first wins of levels 1
    and 2 complete another's fragments (the unlock dialog that opens then equips it)."""
    held = GUNS[0]
    paid = {}
    for level in (1, 2):
        weapon_id, amount = fragments[level]
        paid[weapon_id] = paid.get(weapon_id, 0) + amount
        if paid[weapon_id] >= gun_by_id(weapon_id)["NeedFragment"]:
            held = gun_by_id(weapon_id)
    return held


def build():
    fragments = {}
    for weapon_id, level_ids in FRAGMENT_SCHEDULE:
        share, rest = divmod(gun_by_id(weapon_id)["NeedFragment"], len(level_ids))
        for i, level in enumerate(level_ids):
            fragments[level] = (weapon_id, share + (1 if i < rest else 0))
    assert sorted(fragments) == list(range(1, ROAD_COUNT + 1)), "every level of the first loop pays first-win fragments"
    # Every gun is unlocked by then: later first wins pay no fragments (item 0, amount 0).
    for level in range(ROAD_COUNT + 1, LEVEL_COUNT + 1):
        fragments[level] = (0, 0)

    # The upgrade tutorial shows the first gun's Price (see GUNS).
    guns = [dict(g) for g in GUNS]
    guns[0]["Price"] = upgrade_price(gun_in_hand_at_tutorial(fragments), 1)

    weapons = [weapon_row(g) for g in guns + SPECIAL_WEAPONS] + [CAR_WEAPON]
    levels = [r for g in guns for r in level_rows(g, True)]
    levels += [r for g in SPECIAL_WEAPONS for r in level_rows(g, False)]

    # The tutorial zombie stands straight ahead, where the shoot hint stops the player.
    zombies = [dict(ID=1, Name="Tutorial", LevelID=1, Hp=5, Attack=1, Speed=0, SpeedType=0, BornRange=70.0,
                    SearchRange=5.0, AttackRange=2.0, Model="Zombie1", X=0.0, Z=26.0, ZombieType=2)]
    missions = []
    summary = []
    objects = road_objects()
    for level in range(1, LEVEL_COUNT + 1):
        base = road_of(level)
        road = zombie_rows(level, ROADS[base], base, level * 100 + 1, loop_of(level), objects[base])
        zombies += road
        item, amount = fragments[level]
        next_icon = "Level_{}".format(level % LEVEL_COUNT + 1)
        missions += mission_rows(level, len(road), level_reward(level), item, amount, level * 10,
                                 "Level_{}".format(level), next_icon)
        summary.append((level, len(road), road[-1]["Z"] + HOUSE_MARGIN))
    challenge = zombie_rows(-1, CHALLENGE_ROAD, CHALLENGE_TIER, 9001)
    zombies += challenge
    for number in CHALLENGES:
        # The result screen pays the current level's row after a challenge; these rows give the
        # challenge dialog its reward.
        missions += mission_rows(number, len(challenge), star_rewards(CHALLENGE_REWARDS[number]), 208, 0,
                                 9000 - 10 * number, "Level_Challenge", "Level_Challenge")
    summary.append((-1, len(challenge), challenge[-1]["Z"] + HOUSE_MARGIN))

    daily = [
        # The first row is in every day's draw, so it is the one every player can do.
        dict(ID=2, Description="Kill 60 zombies", DailyMissionType=2, Count=60, StageLimt=3, GoldReward=200,
             DiamondReward=0),
        dict(ID=5, Description="Win 3 levels", DailyMissionType=5, Count=3, StageLimt=3, GoldReward=250,
             DiamondReward=0),
        dict(ID=1, Description="Pick up 5 ammo boxes", DailyMissionType=1, Count=5, StageLimt=3, GoldReward=150,
             DiamondReward=0),
        dict(ID=4, Description="Jump over 10 obstacles", DailyMissionType=4, Count=10, StageLimt=3,
             GoldReward=150, DiamondReward=0),
        dict(ID=6, Description="Pick up 3 dropped guns", DailyMissionType=6, Count=3, StageLimt=3, GoldReward=200,
             DiamondReward=0),
        dict(ID=3, Description="Drive the car 2 times", DailyMissionType=3, Count=2, StageLimt=3, GoldReward=200,
             DiamondReward=0),
    ]
    buffs = [
        dict(ID=1, Name="Double Attack", BuffType=1, DurationTime=10, Value=2.0,
             Description="Every hit does double damage for 10 seconds."),
        dict(ID=2, Name="Sharpshooter", BuffType=2, DurationTime=10, Value=300.0,
             Description="Head-shot chance up by 30% for 10 seconds."),
    ]
    player = [dict(ID=1, Name="Survivor", Hp=100, MoveSpeed=0.08, OffsetCoefficient=8.0, OffsetRange=4.0,
                   DefaultWeaponID=201, DefaultCoin=100)]

    tables = {
        "BuffReference": buffs,
        "DailyMissionReference": daily,
        "MissionReference": missions,
        "PlayerReference": player,
        "WeaponLevelReference": levels,
        "WeaponReference": weapons,
        "ZombieReference": zombies,
    }
    return tables, summary


# Field order of each record class (game/config/*_reference.h), so the files read like the code.
FIELDS = {
    "BuffReference": "ID Name BuffType DurationTime Value Description",
    "DailyMissionReference": "ID Description DailyMissionType Count StageLimt GoldReward DiamondReward",
    "MissionReference": "ID LevelID Stars MissionType WeaponID TargetID Count Description MissionDescription "
                        "FirstRewardItem FirstRewardAmout StarsGoldReward StarsDiamondReward CurrentLevelIcon "
                        "NextLevelIcon",
    "PlayerReference": "ID Name Hp MoveSpeed OffsetCoefficient OffsetRange DefaultWeaponID DefaultCoin",
    "WeaponLevelReference": "ID WeaponID WeaponLevel Range Angle Radius Attack BulletCount CarryBulletCount HeadShot "
                            "Price DiamondCost",
    "WeaponReference": "ID Name Model NeedFragment Price MinRange BreakRange Range Angle Radius SightOffsetConstant "
                       "RecoilConstant RiseConstant Attack AttackInterval WeaponType BulletCount CarryBulletCount "
                       "BulletAttackRadius BulletRowDistance BulletColumnDistance PerRowCount OilMass MoveSpeed "
                       "IconShadow Icon BulletIcon GrayBulletIcon HeadShot",
    "ZombieReference": "ID Name LevelID Hp Attack Speed SpeedType BornRange SearchRange AttackRange Model X Z "
                       "ZombieType",
}


def table_text(name, rows):
    fields = FIELDS[name].split()
    for row in rows:
        assert sorted(row) == sorted(fields), (name, row["ID"], set(row) ^ set(fields))
    # One row per line: small diffs, and a loader error's line number points at the row.
    lines = ["  " + json.dumps({f: row[f] for f in fields}, ensure_ascii=False) for row in rows]
    return "[\n" + ",\n".join(lines) + "\n]\n"


def sprite_list_text(tables):
    """SPRITES.md: every sprite name the tables use, by atlas, for the atlas tool to draw."""
    atlases = {"Gun": {}, "Shadow": {}, "Main": {}}
    for w in tables["WeaponReference"]:
        if w["Icon"]:
            use = "its armory tile" if w["WeaponType"] in (HANDGUN, MACHINE_GUN, SHOTGUN) else "not sold, drawn so every gun has one"
            atlases["Gun"][w["Icon"]] = "{} ({}), in colour: {}".format(w["Name"], w["Model"], use)
        if w["IconShadow"]:
            atlases["Shadow"][w["IconShadow"]] = "{} ({}) as a flat silhouette: HUD weapon icon, fragment reward".format(
                w["Name"], w["Model"])
        if w["BulletIcon"]:
            kind = w["BulletIcon"].split("_", 1)[1].lower()
            atlases["Shadow"][w["BulletIcon"]] = "one {} round, full colour: a loaded HUD bullet".format(kind)
            atlases["Shadow"][w["GrayBulletIcon"]] = "the same {} round in grey: a spent HUD bullet".format(kind)
    for m in tables["MissionReference"]:
        for name in (m["CurrentLevelIcon"], m["NextLevelIcon"]):
            if name == "Level_Challenge":
                atlases["Main"][name] = "the challenge badge (a knife)"
            else:
                atlases["Main"][name] = "level badge with the number " + name.split("_", 1)[1]
    lines = ["# Sprites used by the configuration tables", "",
             "Written by tools/make_config_tables.py. Every sprite name that a table in this folder",
             "uses, by the atlas it is looked up in (\"SpriteAtlases/\" + atlas). The atlas tool draws",
             "each of them; a name missing from its atlas shows as an empty image.", ""]
    for atlas, sprites in atlases.items():
        lines.append("## " + atlas)
        lines.append("")

        def order(name):
            prefix, _, rest = name.partition("_")
            return (prefix, int(rest)) if rest.isdigit() else (prefix, 0, rest)

        for name in sorted(sprites, key=order):
            lines.append("- `{}` — {}".format(name, sprites[name]))
        lines.append("")
    return "\n".join(lines)


def files(tables):
    """Every file this script writes, by name, with its text."""
    out = {name + ".json": table_text(name, rows) for name, rows in tables.items()}
    out["SPRITES.md"] = sprite_list_text(tables)
    return out


def verify(texts):
    """Names every shipped file that is not what the design writes; true when none differs."""
    stale = []
    for name, text in texts.items():
        path = OUT / name
        if not path.is_file():
            stale.append("{}: missing".format(path))
        elif path.read_text(encoding="utf-8") != text:
            stale.append("{}: differs from the design in tools/make_config_tables.py".format(path))
    for line in stale:
        print(line, file=sys.stderr)
    if stale:
        print("run tools/make_config_tables.py to write them again", file=sys.stderr)
    return not stale


def main():
    tables, summary = build()
    texts = files(tables)
    if "--verify" in sys.argv:
        sys.exit(0 if verify(texts) else 1)
    OUT.mkdir(parents=True, exist_ok=True)
    for name, text in texts.items():
        (OUT / name).write_text(text, encoding="utf-8")
    if "--summary" in sys.argv:
        for level, count, house in summary:
            print("level {:>3}: {:>2} zombies, final house at z = {:.0f}".format(level, count, house))


if __name__ == "__main__":
    main()
