"""tools/model_kit/test_model_kit.py — the kit's own checks: parts hang from their joints,
poses become tracks, extruded meshes wind outward, and --verify names every stale file.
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
