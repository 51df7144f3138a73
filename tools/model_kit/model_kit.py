#!/usr/bin/env python3
"""tools/model_kit/model_kit.py — builds the game's articulated models from their descriptions
in tools/model_kit/models/: a template (assets/Prefabs/...), its animation controller with its
keyframe clips (assets/Animators/...) and any meshes it is made of (assets/Meshes/...).

    tools/model_kit/model_kit.py            # writes every model's files
    tools/model_kit/model_kit.py --verify   # writes nothing; fails naming every file that is
                                            # missing or not what its description makes (a test)

The description format is in tools/model_kit/README.md. The output is deterministic: the same
descriptions always write the same bytes."""

import argparse
import json
import sys
from pathlib import Path

import json_text
from clips import build_controller
from kit_error import KitError
from meshes import bounds, make_mesh
from parts import PartBuilder

KIT = Path(__file__).resolve().parent
ROOT = KIT.parent.parent
MARKER = "Made by tools/model_kit"
MODEL_FIELDS = {"template", "comment", "colors", "meshes", "components", "parts", "animator"}
# The folders whose kit-made files the check looks through for ones no description makes now.
OUTPUT_FOLDERS = ("Prefabs", "Animators", "Meshes")


def shown(path):
    """A path as a message shows it: from the repository's root when inside it."""
    path = Path(path).resolve()
    try:
        return str(path.relative_to(ROOT))
    except ValueError:
        return str(path)


def read_description(file):
    try:
        value = json.loads(file.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError) as e:
        raise KitError(shown(file) + ": cannot be read (" + str(e) + ")")
    except json.JSONDecodeError as e:
        raise KitError(shown(file) + ": line " + str(e.lineno) + ", column " + str(e.colno) + ": " + e.msg)
    if not isinstance(value, dict):
        raise KitError(shown(file) + ": a description is an object")
    unknown = sorted(set(value) - MODEL_FIELDS)
    if unknown:
        raise KitError(shown(file) + ": unknown field \"" + unknown[0] + "\" (a model has " +
                       ", ".join(sorted(MODEL_FIELDS)) + ")")
    return value


def _resource_file(path, folder, where):
    if not isinstance(path, str) or not path.startswith(folder + "/") or ".." in path.split("/") or path.endswith("/"):
        raise KitError(where + ": '" + str(path) + "' is not a resource path under " + folder + "/")
    return path + ".json"


def _made_by(source, comment):
    note = MARKER + " from " + source + ": edit that and run tools/model_kit/model_kit.py."
    return note + " " + comment if comment else note


def build(models_dir, assets_dir):
    """Every file the descriptions make: {path under assets/: text}."""
    descriptions = []
    for file in sorted(Path(models_dir).rglob("*.json")):
        descriptions.append((file, shown(file), read_description(file)))

    outputs, makers = {}, {}

    def put(path, value, where):
        if path in outputs:
            raise KitError(where + ": assets/" + path + " is made by " + makers[path] + " too")
        outputs[path] = json_text.dumps(value)
        makers[path] = where

    # Meshes first: any model may use a mesh another one makes.
    made_meshes = {}
    for _, where, desc in descriptions:
        meshes = desc.get("meshes", [])
        if not isinstance(meshes, list):
            raise KitError(where + ": \"meshes\" must be a list")
        for recipe in meshes:
            if not isinstance(recipe, dict):
                raise KitError(where + ": every mesh is an object with a \"path\"")
            mesh_where = where + ": mesh '" + str(recipe.get("path")) + "'"
            file = _resource_file(recipe.get("path"), "Meshes", mesh_where)
            mesh = make_mesh(recipe, mesh_where)
            made_meshes[recipe["path"]] = mesh
            put(file, {"comment": _made_by(where, recipe.get("comment", ""))} | mesh, where)

    def mesh_bounds(path):
        if path in made_meshes:
            return bounds(made_meshes[path])
        shipped = Path(assets_dir) / (path + ".json")
        if not shipped.is_file():
            return None
        try:
            return bounds(json.loads(shipped.read_text(encoding="utf-8")))
        except (ValueError, KeyError, TypeError):
            raise KitError(shown(shipped) + ": not a mesh file the kit can read")

    for _, where, desc in descriptions:
        if "template" not in desc:
            raise KitError(where + ": a model needs a \"template\" path under Prefabs/")
        template_file = _resource_file(desc["template"], "Prefabs", where)
        palette = desc.get("colors", {})
        if not isinstance(palette, dict):
            raise KitError(where + ": \"colors\" maps names to [r, g, b]")
        builder = PartBuilder(where, palette, mesh_bounds)
        children = builder.nodes(desc.get("parts", []), "", where)
        if not children:
            raise KitError(where + ": a model needs \"parts\"")
        components = []
        if "animator" in desc:
            controller = build_controller(desc["animator"], builder.joints, where, builder.shapes)
            controller_path = desc["animator"]["controller"]
            put(_resource_file(controller_path, "Animators", where),
                {"comment": _made_by(where, desc["animator"].get("comment", ""))} | controller, where)
            animator = {"type": "Animator", "controller": controller_path}
            if "cullingMode" in desc["animator"]:
                animator["cullingMode"] = desc["animator"]["cullingMode"]
            components.append(animator)
        extra = desc.get("components", [])
        if not isinstance(extra, list):
            raise KitError(where + ": \"components\" must be a list")
        components += extra
        template = {"name": desc["template"].rsplit("/", 1)[1], "comment": _made_by(where, desc.get("comment", ""))}
        if components:
            template["components"] = components
        template["children"] = children
        put(template_file, template, where)
    return outputs


def kit_made_files(assets_dir):
    """Files under the output folders that say the kit made them."""
    found = []
    for folder in OUTPUT_FOLDERS:
        for file in sorted((Path(assets_dir) / folder).rglob("*.json")):
            try:
                value = json.loads(file.read_text(encoding="utf-8"))
            except (OSError, ValueError):
                continue
            if isinstance(value, dict) and str(value.get("comment", "")).startswith(MARKER):
                found.append(file.relative_to(assets_dir).as_posix())
    return found


def stale_files(outputs, assets_dir):
    """Messages naming every file that is missing, differs, or was made by the kit from a
    description that no longer makes it."""
    problems = []
    for path, text in sorted(outputs.items()):
        file = Path(assets_dir) / path
        if not file.is_file():
            problems.append(shown(file) + ": missing")
        elif file.read_text(encoding="utf-8") != text:
            problems.append(shown(file) + ": differs from what its description makes")
    for path in kit_made_files(assets_dir):
        if path not in outputs:
            problems.append(shown(Path(assets_dir) / path) + ": made by the kit, but no description makes it now")
    return problems


def main(argv=None):
    parser = argparse.ArgumentParser(description="Builds model templates, clips and meshes from descriptions.")
    parser.add_argument("--verify", action="store_true", help="write nothing; fail naming every stale file")
    parser.add_argument("--models", default=str(KIT / "models"), help="folder of the descriptions")
    parser.add_argument("--assets", default=str(ROOT / "assets"), help="the assets folder to write into")
    args = parser.parse_args(argv)
    try:
        outputs = build(args.models, args.assets)
    except KitError as e:
        print("model_kit: " + str(e), file=sys.stderr)
        return 2
    if args.verify:
        problems = stale_files(outputs, args.assets)
        for line in problems:
            print(line, file=sys.stderr)
        if problems:
            print("run tools/model_kit/model_kit.py to write them again", file=sys.stderr)
        return 1 if problems else 0
    for path, text in sorted(outputs.items()):
        file = Path(args.assets) / path
        file.parent.mkdir(parents=True, exist_ok=True)
        if not file.is_file() or file.read_text(encoding="utf-8") != text:
            file.write_text(text, encoding="utf-8")
            print("wrote " + shown(file))
    for path in kit_made_files(args.assets):
        if path not in outputs:
            print(shown(Path(args.assets) / path) + ": made by the kit, but no description makes it now; delete it",
                  file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
