"""tools/levels/test_levels.py — the level tool's own checks: each placement rule catches its
fault, a sound description makes the scene the game loads, and --verify names stale scenes.
Run: python3 -m unittest discover -s tools/levels (CTest does)."""

import io
import json
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout
from pathlib import Path

import levels

# Level 1's house stands at 174, level 2's at 200 and the challenges' at 390 (their last rows + 30).
ZOMBIES = [
    {"ID": 1, "LevelID": 1, "X": 0.0, "Z": 26.0},
    {"ID": 101, "LevelID": 1, "X": -1.5, "Z": 100.0},
    {"ID": 102, "LevelID": 1, "X": 2.0, "Z": 144.0},
    {"ID": 201, "LevelID": 2, "X": 1.0, "Z": 60.0},
    {"ID": 202, "LevelID": 2, "X": 0.0, "Z": 170.0},
    {"ID": 901, "LevelID": -1, "X": 0.0, "Z": 360.0},
]
WEAPONS = [{"ID": 203, "WeaponType": 2}, {"ID": 210, "WeaponType": 6}, {"ID": 301, "WeaponType": 3}]
WEAPON_LEVELS = [{"WeaponID": 203, "WeaponLevel": level} for level in (0, 1, 2)] + \
    [{"WeaponID": 301, "WeaponLevel": 0}]


def level(number, *objects, **fields):
    return {"level": number, "comment": "A test road.", "objects": list(objects), **fields}


def thing(kind, x, z, **fields):
    return {"kind": kind, "x": x, "z": z, **fields}


class Fixture(unittest.TestCase):
    """A scratch assets folder with small tables, and a levels file written per test."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.assets = Path(self.folder.name) / "assets"
        (self.assets / "Json").mkdir(parents=True)
        (self.assets / "Scenes").mkdir()
        for name, rows in (("ZombieReference", ZOMBIES), ("WeaponReference", WEAPONS),
                           ("WeaponLevelReference", WEAPON_LEVELS)):
            (self.assets / "Json" / (name + ".json")).write_text(json.dumps(rows), encoding="utf-8")
        self.levels_file = Path(self.folder.name) / "levels.json"

    def describe(self, *entries):
        self.levels_file.write_text(json.dumps({"levels": list(entries)}), encoding="utf-8")

    def problems(self, *entries):
        self.describe(*entries)
        return levels.build(self.levels_file, self.assets)[1]

    def run_tool(self, *flags):
        out, err = io.StringIO(), io.StringIO()
        with redirect_stdout(out), redirect_stderr(err):
            code = levels.main(["--levels", str(self.levels_file), "--assets", str(self.assets), *flags])
        return code, out.getvalue(), err.getvalue()


class PlacementTest(Fixture):
    def test_each_rule_names_the_level_the_object_and_the_fault(self):
        ammo = thing("ammo", 0, 40)   # a sound neighbour, so each case shows its own fault alone
        cases = [
            # (level, the faulty object, what the line says)
            (2, thing("rockets", 3.6, 80), "rockets 1 (object 2 of the list): x 3.6 is outside the zombies' lane"),
            (2, thing("rockets", -3.6, 80), "outside the zombies' lane"),
            (2, thing("ammo", 0, 9), "ammo 2 (object 2 of the list): z 9 is before z = 10"),
            (2, thing("sandbags", 0, 190.5), "z 190.5 is within 10 m of the final house (z = 200)"),
            (1, thing("headshot", 2.5, 39), "z 39 is before z = 40, where the first battle's hints"),
            (2, thing("double_attack", 2.4, 43), "double_attack 1 (object 2 of the list): at x 2.4, z 43 it is "
                                                 "too close to ammo 1 (object 1 of the list) at x 0, z 40"),
            (2, thing("car", 0, 140.5), "a car needs 60 m of road before the house (z = 200), it has 59.5"),
            (2, thing("car", 1, 120), "a car stands at x = 0"),
            (2, thing("roadblock", -1.5, 168), "stands on zombie 202 (x 0, z 170)"),
            (2, thing("tank", 0, 80), "tank 1 (object 2 of the list): unknown kind 'tank'"),
            (2, thing("ammo", 0, 80, count=2), "unknown field \"count\""),
            (2, thing("ammo", 0, "80"), "needs numbers \"x\" and \"z\""),
            (2, thing("gun", 0, 80), "gun 1 (object 2 of the list): needs \"weapons\""),
            (2, thing("gun", 0, 80, weapons=[]), "needs \"weapons\""),
            (2, thing("gun", 0, 80, weapons=["203, 1"]), "entry '203, 1' is not \"<weapon ID>,<weapon level>\""),
            (2, thing("gun", 0, 80, weapons=["203,1,2"]), "is not \"<weapon ID>,<weapon level>\""),
            (2, thing("gun", 0, 80, weapons=["-203,1"]), "is not \"<weapon ID>,<weapon level>\""),
            (2, thing("gun", 0, 80, weapons=[203]), "entry 203 is not"),
            (2, thing("gun", 0, 80, weapons=["999,1"]), "entry \"999,1\": no weapon 999 in Json/WeaponReference.json"),
            (2, thing("gun", 0, 80, weapons=["301,0"]), "weapon 301 is the car (WeaponType 3)"),
            (2, thing("gun", 0, 80, weapons=["210,0"]), "weapon 210 is the dagger (WeaponType 6)"),
            (2, thing("gun", 0, 80, weapons=["203,1", "203,3"]),
             "entry \"203,3\": weapon 203 has no level 3 in Json/WeaponLevelReference.json"),
        ]
        for number, bad, expected in cases:
            with self.subTest(bad=bad):
                found = self.problems(level(number, ammo, bad))
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith("level " + str(number) + ": "), found[0])
                self.assertIn(expected, found[0])

    def test_every_problem_of_every_level_is_listed_and_nothing_is_written(self):
        self.describe(level(1, thing("ammo", 0, 20), thing("car", 0, 150)),
                      level(2, thing("ammo", 5, 80)), level(2), level(7), {"level": 3, "objects": []})
        code, out, err = self.run_tool()
        self.assertEqual(code, 1)
        self.assertEqual(out, "")
        for expected in ("level 1: ammo 1", "level 1: car 1", "level 2: ammo 1", "level 2: described twice",
                         "level 7: no zombie rows with LevelID 7", "level 3: needs a \"comment\""):
            self.assertIn(expected, err)
        self.assertEqual(list((self.assets / "Scenes").iterdir()), [])

    def test_broken_input_stops_with_the_file_and_the_fault(self):
        self.levels_file.write_text("{ \"levels\": [ }", encoding="utf-8")
        code, _, err = self.run_tool("--verify")
        self.assertEqual(code, 2)
        self.assertIn("levels.json: line 1, column 15", err)
        self.describe(level(2))
        (self.assets / "Json" / "ZombieReference.json").write_text(json.dumps([{"ID": 1, "LevelID": 2, "X": 0}]))
        code, _, err = self.run_tool()
        self.assertEqual(code, 2)
        self.assertIn("ZombieReference.json: row 1: needs a number \"Z\"", err)


class SceneTest(Fixture):
    def test_a_sound_description_makes_the_base_the_roadside_and_each_object(self):
        # Each object sits exactly on a limit the check allows.
        self.describe(
            level(2, thing("ammo", 3.5, 10), thing("rockets", 1, 14), thing("double_attack", -1.5, 15),
                  thing("gun", 0, 65, weapons=["203,2", "203,0"]), thing("car", 0, 140),
                  thing("fallen_pole", 0, 167), thing("sandbags", -3.5, 190)),
            level(-2, thing("headshot", 0, 50), zombies=-1))
        outputs, found = levels.build(self.levels_file, self.assets)
        self.assertEqual(found, [])
        scene = json.loads(outputs["Scenes/2.json"])
        self.assertTrue(scene["comment"].startswith(
            "Made by tools/levels from " + levels.shown(self.levels_file) +
            ": edit that and run tools/levels/levels.py. Level 2: A test road. The final house stands at z = 200"))
        canvas, base, *placed = scene["objects"]
        self.assertEqual(canvas, {"template": "Prefabs/Battle/BattleCanvas"})
        self.assertEqual(base, {"template": "Prefabs/Battle/BattleBase",
                                "overrides": [{"path": "FinalHouse", "position": [0, 0, 200]},
                                              {"path": "Road/Surface", "scale": [1, 1, 226]}],
                                "children": [{"template": "Prefabs/Battle/RoadOutOfTown", "position": [0, 0, 190]}]})
        self.assertEqual([(node["name"], node["template"], node["position"]) for node in placed], [
            ("Ammo1", "Prefabs/Pickups/BulletSupply", [3.5, 0, 10]),
            ("Rockets1", "Prefabs/Pickups/RPGBulletSupply", [1, 0, 14]),
            ("DoubleAttack1", "Prefabs/Pickups/BuffDoubleAttack", [-1.5, 0, 15]),
            ("Gun1", "Prefabs/Pickups/PickUpGun", [0, 0, 65]),
            ("Car1", "Prefabs/Battle/Car", [0, 0, 140]),
            ("FallenPole1", "Prefabs/Obstacles/FallenPole", [0, 0, 167]),
            ("Sandbags1", "Prefabs/Obstacles/Sandbags", [-3.5, 0, 190])])
        self.assertEqual(placed[3]["overrides"],
                         [{"path": "", "components": {"PickUpGun": {"weapons": ["203,2", "203,0"]}}}])
        # A challenge on the rows of -1: its house at 390, the roadside cycling on to cover it.
        challenge = json.loads(outputs["Scenes/-2.json"])
        self.assertIn("Challenge -2, on the zombies of level -1: A test road.", challenge["comment"])
        self.assertEqual(challenge["objects"][1]["overrides"][0]["position"], [0, 0, 390])
        self.assertEqual([(c["template"].rsplit("/", 1)[1], c["position"][2]) for c in challenge["objects"][1]["children"]],
                         [("RoadOutOfTown", 190), ("RoadPileUp", 240), ("RoadWoods", 290), ("RoadFarm", 340),
                          ("RoadOutOfTown", 390)])

    def test_a_house_up_to_z_175_has_no_extra_roadside(self):
        self.assertEqual(levels.roadside(175), [])
        self.assertEqual(levels.roadside(175.5), [("Prefabs/Battle/RoadOutOfTown", 190)])


class VerifyTest(Fixture):
    def test_names_missing_differing_and_orphaned_scenes_and_writes_only_what_changed(self):
        self.describe(level(1, thing("ammo", 0, 68)), level(2))
        code, out, err = self.run_tool("--verify")
        self.assertEqual(code, 1)
        self.assertEqual(out, "")
        self.assertIn("Scenes/1.json: missing", err)
        self.assertIn("Scenes/2.json: missing", err)

        self.assertEqual(self.run_tool()[0], 0)
        self.assertEqual(self.run_tool("--verify"), (0, "", ""))

        # A stale scene (its description changed), and one the tool made for a level no longer described.
        self.describe(level(1, thing("ammo", 0, 70)), level(-1, thing("ammo", 0, 70)))
        code, _, err = self.run_tool("--verify")
        self.assertEqual(code, 1)
        self.assertIn("Scenes/1.json: differs from what its level's description makes", err)
        self.assertIn("Scenes/-1.json: missing", err)
        self.assertIn("Scenes/2.json: made by tools/levels, but no level description makes it now", err)
        self.assertNotIn("Scenes/1.json: missing", err)

        code, out, _ = self.run_tool()
        self.assertEqual(code, 0)
        self.assertEqual([line.rsplit("/", 1)[1] for line in out.splitlines()], ["1.json", "-1.json"])
        self.assertEqual(json.loads((self.assets / "Scenes" / "1.json").read_text())["objects"][2]["position"],
                         [0, 0, 70])


if __name__ == "__main__":
    unittest.main()
