"""tools/model_kit/test_model_kit.py — the kit's own checks: parts hang from their joints,
twins take their own fields, poses become tracks, ground keys lay a body on the road, extruded
meshes wind outward, and --verify names every stale file.
Run: python3 -m unittest discover -s tools/model_kit (CTest does)."""

import io
import json
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout
from pathlib import Path

import model_kit
from kit_error import KitError
from meshes import extrude

ARM = {
    "template": "Prefabs/Test/Arm",
    "colors": {"skin": [0.9, 0.7, 0.5]},
    "parts": [
        {"name": "LeftUpperArm", "mirror": True, "at": [-0.25, 1.5, 0], "rotation": [0, 10, -6],
         "shape": "Capsule", "size": [0.1, 0.3, 0.1], "pivot": "top", "color": "skin",
         "children": [{"name": "LeftForearm", "at": [0, -0.3, 0], "shape": "Box", "size": [0.1, 0.28, 0.1],
                       "pivot": "top", "offset": [0, 0.02, 0.01]}]}
    ],
    "animator": {
        "controller": "Animators/Test/Arm",
        "clips": [{"name": "Swing", "length": 1, "loop": True, "mirrorHalf": True,
                   "keys": [{"time": 0, "pose": {"LeftUpperArm": 20, "RightUpperArm": {"move": [0.01, 0, 0]}}},
                            {"time": 0.25, "pose": {"LeftForearm": -30}}]}]
    },
}


def build(*descriptions, assets=None):
    """The kit's files for descriptions written to a scratch folder: {path: parsed JSON}."""
    with tempfile.TemporaryDirectory() as models:
        for number, desc in enumerate(descriptions):
            (Path(models) / ("m" + str(number) + ".json")).write_text(json.dumps(desc), encoding="utf-8")
        outputs = model_kit.build(models, assets or models)
    return {path: json.loads(text) for path, text in outputs.items()}


def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)


class PartsTest(unittest.TestCase):
    def test_a_shape_hangs_from_its_joint_at_its_size_and_its_mirror_turns_over(self):
        template = build(ARM)["Prefabs/Test/Arm.json"]
        left, right = child(template, "LeftUpperArm"), child(template, "RightUpperArm")
        self.assertEqual(left["position"], [-0.25, 1.5, 0])
        self.assertEqual(right["position"], [0.25, 1.5, 0])
        self.assertEqual(right["rotation"], [0, -10, 6])
        # A capsule is 2 high at scale 1: 0.3 of it is a y scale of 0.15, and its top is the joint.
        shape = child(left, "Shape")
        self.assertEqual(shape["scale"], [0.1, 0.15, 0.1])
        self.assertEqual(shape["position"], [0, -0.15, 0])
        self.assertEqual(shape["components"][0], {"type": "MeshRenderer", "mesh": "Capsule", "color": [0.9, 0.7, 0.5, 1]})
        forearm = child(child(right, "RightForearm"), "Shape")
        self.assertEqual(forearm["position"], [0, -0.12, 0.01])
        self.assertEqual(template["components"][0], {"type": "Animator", "controller": "Animators/Test/Arm"})
        culled = build(dict(ARM, animator=dict(ARM["animator"], cullingMode="CullUpdateTransforms")))
        self.assertEqual(culled["Prefabs/Test/Arm.json"]["components"][0]["cullingMode"], "CullUpdateTransforms")

    def test_a_mesh_shape_is_sized_by_its_bounds(self):
        desc = {"template": "Prefabs/Test/Foot",
                "meshes": [{"path": "Meshes/Test/Wedge", "extrude": [[0, 0], [4, 0], [0, 2]]}],
                "parts": [{"name": "Foot", "shape": "Meshes/Test/Wedge", "size": [0.1, 0.2, 0.4], "pivot": "bottom"}]}
        files = build(desc)
        shape = child(child(files["Prefabs/Test/Foot.json"], "Foot"), "Shape")
        self.assertEqual(shape["scale"], [0.1, 0.2, 0.4])
        self.assertEqual(shape["position"], [0, 0.1, 0])
        self.assertIn("Meshes/Test/Wedge.json", files)


    def test_a_twin_takes_its_own_fields_drops_or_adds_parts_and_a_part_can_start_hidden(self):
        desc = json.loads(json.dumps(ARM))
        arm = desc["parts"][0]
        arm["twin"] = {"color": [0.2, 0.2, 0.3], "at": [0.3, 1.5, 0],
                       "extra": [{"name": "RightCuff", "shape": "Cylinder", "size": [0.12, 0.02, 0.12]}]}
        arm["children"].append({"name": "LeftRag", "shape": "Box", "size": [0.03, 0.1, 0.05], "twin": {"absent": True}})
        arm["children"].append({"name": "LeftFlash", "active": False, "shape": "Sphere", "size": [0.1, 0.1, 0.1]})
        template = build(desc)["Prefabs/Test/Arm.json"]
        left, right = child(template, "LeftUpperArm"), child(template, "RightUpperArm")
        # The twin's own fields are taken as written, not mirrored again; the rest still mirror.
        self.assertEqual(right["position"], [0.3, 1.5, 0])
        self.assertEqual(right["rotation"], [0, -10, 6])
        self.assertEqual(child(right, "Shape")["components"][0]["color"], [0.2, 0.2, 0.3, 1])
        self.assertEqual(child(left, "Shape")["components"][0]["color"], [0.9, 0.7, 0.5, 1])
        self.assertEqual([c["name"] for c in left["children"]], ["Shape", "LeftForearm", "LeftRag", "LeftFlash"])
        self.assertEqual([c["name"] for c in right["children"]], ["Shape", "RightForearm", "RightFlash", "RightCuff"])
        # Hidden from the start on both sides; a shown part writes no "active" at all.
        self.assertIs(child(left, "LeftFlash")["active"], False)
        self.assertIs(child(right, "RightFlash")["active"], False)
        self.assertNotIn("active", left)

    def test_a_broken_twin_is_an_error(self):
        cases = [
            ({"twin": {"colour": "skin"}}, "unknown field \"colour\""),
            ({"twin": {"absent": True}}, "own twin cannot be absent"),
            ({"twin": {"absent": True, "color": "skin"}, "mirror": False}, "\"twin\" is for parts in a mirrored one"),
            ({"twin": {"extra": {"name": "RightCuff"}}}, "\"extra\" must be a list"),
            ({"active": "no"}, "\"active\" must be true or false"),
        ]
        for change, fault in cases:
            with self.subTest(fault=fault):
                desc = json.loads(json.dumps(ARM))
                desc["parts"][0].update(change)
                with self.assertRaises(KitError) as caught:
                    build(desc)
                self.assertIn(fault, str(caught.exception))


LYING = {
    "template": "Prefabs/Test/Lying",
    "parts": [
        {"name": "Hips", "at": [0, 1, 0], "shape": "Box", "size": [0.4, 0.2, 0.3], "children": [
            {"name": "Body", "at": [0, 0.1, 0], "shape": "Box", "size": [0.4, 0.6, 0.3], "pivot": "bottom", "children": [
                {"name": "Head", "at": [0, 0.6, 0], "shape": "Sphere", "size": [0.3, 0.3, 0.3], "pivot": "bottom"}]},
            {"name": "Leg", "at": [0, -0.1, 0], "shape": "Capsule", "size": [0.2, 0.9, 0.2], "pivot": "top"}]}],
    "animator": {"controller": "Animators/Test/Lying", "clips": [
        {"name": "Fall", "length": 1, "keys": [
            {"time": 0, "pose": {"Hips": {"rotation": [0, 0, 0], "move": [0, 0, 0]}}},
            {"time": 0.5, "pose": {"Leg": -90}},
            {"time": 1, "ground": "Hips", "pose": {"Hips": {"rotation": [-90, 0, 0], "move": [0.1, 0, 0.5]}, "Body": 0}}]},
        {"name": "Sit", "length": 1, "keys": [
            {"time": 0, "ground": "Hips", "pose": {"Leg": -90}}]},
        {"name": "Halfway", "length": 1, "keys": [
            {"time": 0, "pose": {"Leg": 0}},
            {"time": 0.5, "ground": "Hips", "pose": {"Body": 0}},
            {"time": 1, "pose": {"Leg": -90}}]}]},
}


class GroundTest(unittest.TestCase):
    def hips_at_end(self, clip_name):
        clips = build(LYING)["Animators/Test/Lying.json"]["clips"]
        clip = next(c for c in clips if c["name"] == clip_name)
        return next(t for t in clip["tracks"] if t["path"] == "Hips")["position"]

    def test_a_ground_key_sets_the_hips_height_so_the_lowest_shape_touches_the_road(self):
        # On its back (turned -90 about x, the body's back towards -y): the boxes' back faces,
        # 0.15 behind the hips, rest on the ground; the leg's turn at 0.5 s is held to the end.
        # x and z of the move are kept.
        self.assertEqual(self.hips_at_end("Fall")[-1], [1, [0.1, 0.15, 0.5]])
        # Sitting, the leg straight out in front at the hip joint 0.1 below the hips: its round
        # underside (0.2 thick) is lowest, 0.2 below the hips.
        self.assertEqual(self.hips_at_end("Sit")[0], [0, [0, 0.2, 0]])
        # Between keys, the leg is where the clip has it then: halfway to straight out (-45 degrees).
        # Scaled to 0.9 long, the capsule's ends are ellipsoids 0.45 high and 0.2 across, centred
        # 0.675 down the leg; turned 45 degrees, the lower one reaches 0.5 * |(0.45, 0.2)| / sqrt 2 below its centre.
        c = 2 ** -0.5
        expected = 0.1 + 0.675 * c + 0.5 * ((0.45 * c) ** 2 + (0.2 * c) ** 2) ** 0.5
        self.assertAlmostEqual(self.hips_at_end("Halfway")[1][1][1], round(expected, 4), places=4)

    def test_a_ground_key_names_a_top_joint(self):
        for joint, fault in (("Knee", "there is no joint 'Knee'"), ("Body", "'Body' hangs from another")):
            with self.subTest(joint=joint):
                desc = json.loads(json.dumps(LYING))
                desc["animator"]["clips"][1]["keys"][0]["ground"] = joint
                with self.assertRaises(KitError) as caught:
                    build(desc)
                self.assertIn(fault, str(caught.exception))


class ClipsTest(unittest.TestCase):
    def test_poses_become_looping_tracks_with_the_second_half_mirrored(self):
        clip = build(ARM)["Animators/Test/Arm.json"]["clips"][0]
        tracks = {t["path"]: t for t in clip["tracks"]}
        # A bare number turns about x and keeps the rest's turns about y and z.
        self.assertEqual(tracks["LeftUpperArm"]["rotation"], [[0, [20, 10, -6]], [1, [20, 10, -6]]])
        self.assertEqual(tracks["RightUpperArm"]["rotation"], [[0, [0, -10, 6]], [0.5, [20, -10, 6]], [1, [0, -10, 6]]])
        # A move is from the rest place, and turns over with the sides.
        self.assertEqual(tracks["RightUpperArm"]["position"], [[0, [0.26, 1.5, 0]], [1, [0.26, 1.5, 0]]])
        self.assertEqual(tracks["LeftUpperArm"]["position"], [[0, [-0.25, 1.5, 0]], [0.5, [-0.26, 1.5, 0]],
                                                              [1, [-0.25, 1.5, 0]]])
        # Not named at the start: from the rest pose, and back to it to close the loop.
        self.assertEqual(tracks["LeftUpperArm/LeftForearm"]["rotation"], [[0, [0, 0, 0]], [0.25, [-30, 0, 0]],
                                                                          [1, [0, 0, 0]]])
        self.assertEqual(tracks["RightUpperArm/RightForearm"]["rotation"], [[0, [0, 0, 0]], [0.75, [-30, 0, 0]],
                                                                            [1, [0, 0, 0]]])

    def test_a_broken_description_names_its_file_part_and_fault(self):
        def with_changes(change):
            desc = json.loads(json.dumps(ARM))
            change(desc)
            return desc

        cases = [
            (lambda d: d["parts"][0].update(shape="Cylindr"), "part 'LeftUpperArm': unknown shape 'Cylindr'"),
            (lambda d: d["parts"][0].update(sise=[1, 1, 1]), "part 'LeftUpperArm': unknown field \"sise\""),
            (lambda d: d["parts"][0].update(name="UpperArm"), "a mirrored part needs \"Left\""),
            (lambda d: d["parts"][0].update(pivot="middle"), "unknown pivot 'middle'"),
            (lambda d: d["animator"]["clips"][0]["keys"][1]["pose"].update(Elbow=5), "no joint named 'Elbow'"),
            (lambda d: d["animator"]["clips"][0]["keys"][1].update(time=0.5), "outside the clip"),
            (lambda d: d["parts"][0]["children"][0].update(name="LeftUpperArm"), "two parts share the name"),
            (lambda d: d["animator"].update(cullingMode="Sometimes"), "\"cullingMode\" is one of"),
        ]
        for change, fault in cases:
            with self.subTest(fault=fault):
                with self.assertRaises(KitError) as caught:
                    build(with_changes(change))
                self.assertIn("m0.json", str(caught.exception))
                self.assertIn(fault, str(caught.exception))


class MeshTest(unittest.TestCase):
    def test_an_extruded_outline_fills_the_unit_box_and_winds_outward(self):
        # An L: a concave corner the triangulation has to get round.
        mesh = extrude({"outline": [[0, 0], [3, 0], [3, 1], [1, 1], [1, 3], [0, 3]]}, "L")
        positions = mesh["positions"]
        for axis in range(3):
            self.assertEqual(min(p[axis] for p in positions), -0.5)
            self.assertEqual(max(p[axis] for p in positions), 0.5)
        volume = 0.0
        for t in range(0, len(mesh["indices"]), 3):
            a, b, c = (positions[i] for i in mesh["indices"][t:t + 3])
            ab, ac = [b[k] - a[k] for k in range(3)], [c[k] - a[k] for k in range(3)]
            face = [ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]]
            for corner in mesh["indices"][t:t + 3]:
                self.assertGreater(sum(f * n for f, n in zip(face, mesh["normals"][corner])), 0)
            volume += sum(a[k] * face[k] for k in range(3)) / 6  # a . (ab x ac) = a . (b x c)
        # Positive only when every face winds outward; the L is 5 of the 9 cells of its box.
        self.assertAlmostEqual(volume, 5 / 9, places=6)

    def test_an_outline_that_crosses_itself_is_an_error(self):
        with self.assertRaises(KitError) as caught:
            extrude({"outline": [[0, 0], [1, 1], [1, 0], [0, 1]]}, "Bow")
        self.assertIn("Bow: the outline crosses itself (edges from point 0 and point 2)", str(caught.exception))


class VerifyTest(unittest.TestCase):
    def test_names_every_missing_differing_and_orphaned_file_then_passes_once_written(self):
        with tempfile.TemporaryDirectory() as scratch:
            models, assets = Path(scratch) / "models", Path(scratch) / "assets"
            models.mkdir()
            (models / "Arm.json").write_text(json.dumps(ARM), encoding="utf-8")
            (assets / "Prefabs" / "Test").mkdir(parents=True)
            (assets / "Prefabs" / "Test" / "Arm.json").write_text("{}", encoding="utf-8")
            orphan = assets / "Animators" / "Old.json"
            orphan.parent.mkdir()
            orphan.write_text(json.dumps({"comment": model_kit.MARKER + " from gone.json"}), encoding="utf-8")
            (assets / "Prefabs" / "Hand.json").write_text("{\"comment\": \"made by hand\"}", encoding="utf-8")

            def verify():
                err = io.StringIO()
                with redirect_stderr(err):
                    code = model_kit.main(["--verify", "--models", str(models), "--assets", str(assets)])
                return code, err.getvalue()

            code, err = verify()
            self.assertEqual(code, 1)
            self.assertIn("Prefabs/Test/Arm.json: differs", err)
            self.assertIn("Animators/Test/Arm.json: missing", err)
            self.assertIn("Animators/Old.json: made by the kit, but no description makes it now", err)
            self.assertNotIn("Hand.json", err)

            orphan.unlink()
            with redirect_stdout(io.StringIO()):
                self.assertEqual(model_kit.main(["--models", str(models), "--assets", str(assets)]), 0)
            self.assertEqual(verify(), (0, ""))


if __name__ == "__main__":
    unittest.main()
