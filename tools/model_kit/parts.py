"""tools/model_kit/parts.py — a model's tree of parts turned into template nodes.

Every part is a joint: an object at the part's "at" (its pivot, in its parent's space) turned
by its "rotation". Its shape hangs below it as a child named "Shape", moved so the joint sits at
the shape's "pivot" and scaled so the shape has the part's "size" in metres. Child parts hang
from the joint, not the shape, so a shape's scale never stretches them, and turning a joint
swings everything below it about that point: a shin turns at the knee, not at its middle."""

from kit_error import KitError

# The size of each primitive at scale 1 (engine/render/mesh.h): a part's size over this is the
# shape's scale. The plane has no height, so its y scale stays 1.
PRIMITIVE_EXTENTS = {
    "Box": (1, 1, 1), "RoundedBox": (1, 1, 1), "Wedge": (1, 1, 1), "Sphere": (1, 1, 1),
    "Cylinder": (1, 2, 1), "Capsule": (1, 2, 1), "Cone": (1, 2, 1), "Plane": (10, 0, 10), "Quad": (1, 1, 0),
}

# Named pivots: where on its shape a part's joint is, as a share of the size from the centre.
PIVOTS = {
    "center": (0, 0, 0), "top": (0, 0.5, 0), "bottom": (0, -0.5, 0),
    "front": (0, 0, 0.5), "back": (0, 0, -0.5), "left": (-0.5, 0, 0), "right": (0.5, 0, 0),
}

PART_FIELDS = {"name", "at", "rotation", "shape", "size", "pivot", "offset", "color", "unlit", "mirror",
               "components", "children", "comment", "active", "twin"}
# What a part inside a mirrored one may set on its twin alone, in the twin's own terms (not mirrored
# again): a sleeve torn off on one side, a stain on one trouser leg. "absent" leaves the twin out;
# "extra" hangs parts from the twin alone.
TWIN_FIELDS = {"at", "rotation", "shape", "size", "pivot", "offset", "color", "unlit", "components", "active",
               "comment", "absent", "extra"}


def _vector(value, where, field, length=3):
    if not isinstance(value, list) or len(value) != length or not all(
            isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
        raise KitError(where + ": \"" + field + "\" must be " + str(length) + " numbers")
    return [float(v) for v in value]


def mirror_name(name):
    return name.replace("Left", "Right")


def mirrored(part, where):
    """The part seen in a mirror standing on x = 0: left becomes right, x turns over, and so do
    turns about y and z. Its shape is the same mesh, so mirror only shapes symmetric in x. A
    "twin" object then sets fields of the copy alone; the result is None when it says "absent"."""
    copy = dict(part)
    copy["name"] = mirror_name(part["name"])
    copy.pop("mirror", None)
    copy.pop("twin", None)
    for field in ("at", "offset"):
        if field in part:
            copy[field] = [-part[field][0], part[field][1], part[field][2]]
    if "rotation" in part:
        copy["rotation"] = mirror_rotation(part["rotation"])
    if isinstance(part.get("pivot"), list):
        copy["pivot"] = [-part["pivot"][0], part["pivot"][1], part["pivot"][2]]
    elif part.get("pivot") in ("left", "right"):
        copy["pivot"] = "right" if part["pivot"] == "left" else "left"
    if not isinstance(part.get("children", []), list):
        raise KitError(where + ": part '" + part["name"] + "': \"children\" must be a list")
    children = [mirrored(child, where) for child in part.get("children", [])]
    copy["children"] = [c for c in children if c is not None]
    twin = part.get("twin")
    if twin is None:
        return copy
    at = where + ": part '" + part["name"] + "': \"twin\""
    if not isinstance(twin, dict):
        raise KitError(at + " must be an object of fields for the copy on the right")
    unknown = sorted(set(twin) - TWIN_FIELDS)
    if unknown:
        raise KitError(at + ": unknown field \"" + unknown[0] + "\" (a twin sets " + ", ".join(sorted(TWIN_FIELDS)) + ")")
    if twin.get("absent"):
        if len(twin) > 1:
            raise KitError(at + ": an absent twin sets nothing else")
        return None
    for field, value in twin.items():
        if field != "extra":
            copy[field] = value
    extra = twin.get("extra", [])
    if not isinstance(extra, list):
        raise KitError(at + ": \"extra\" must be a list of parts")
    copy["children"] = copy["children"] + extra
    return copy


def mirror_rotation(rotation):
    return [rotation[0], -rotation[1], -rotation[2]]


class Joint:
    """What a clip needs to know of a part: its path from the model's root and its rest pose."""

    def __init__(self, name, path, at, rotation):
        self.name, self.path, self.at, self.rotation = name, path, at, rotation


class PartBuilder:
    def __init__(self, where, palette, mesh_bounds):
        self.where = where
        self.palette = palette
        self.mesh_bounds = mesh_bounds  # resource path -> (min, max), or None when unknown
        self.joints = {}                # name -> Joint
        self.shape_count = 0
        self.mirroring = 0              # depth inside mirrored parts, where "twin" means something
        self.shapes = []                # (joint path, kind, position, scale, bounds): for "ground" keys
        self.ground_shapes = []

    def nodes(self, parts, parent_path, where):
        """The nodes of a list of parts, each mirrored one followed by its copy on the right."""
        if not isinstance(parts, list):
            raise KitError(where + ": \"children\" and \"parts\" must be lists")
        out = []
        for part in parts:
            out.append(self.node(part, parent_path))  # checks the part is one
            if part.get("mirror"):
                if "Left" not in part["name"]:
                    raise KitError(self.where + ": part '" + part["name"] +
                                   "': a mirrored part needs \"Left\" in its name, to name its copy on the right")
                if isinstance(part.get("twin"), dict) and part["twin"].get("absent"):
                    raise KitError(self.where + ": part '" + part["name"] +
                                   "': a mirrored part's own twin cannot be absent (leave out \"mirror\")")
                out.append(self.node(mirrored(part, self.where), parent_path))
            elif "twin" in part and not self.mirroring:
                raise KitError(self.where + ": part '" + part["name"] + "': \"twin\" is for parts in a mirrored one")
        return out

    def node(self, part, parent_path):
        if not isinstance(part, dict) or not isinstance(part.get("name"), str) or not part["name"]:
            raise KitError(self.where + ": every part needs a \"name\"")
        name = part["name"]
        where = self.where + ": part '" + name + "'"
        unknown = sorted(set(part) - PART_FIELDS)
        if unknown:
            raise KitError(where + ": unknown field \"" + unknown[0] + "\"")
        if "/" in name:
            raise KitError(where + ": a name cannot hold '/'")
        if name in self.joints:
            raise KitError(where + ": two parts share the name; clips find joints by name")
        path = parent_path + "/" + name if parent_path else name
        at = _vector(part.get("at", [0, 0, 0]), where, "at")
        rotation = _vector(part["rotation"], where, "rotation") if "rotation" in part else None
        self.joints[name] = Joint(name, path, at, rotation)

        node = {"name": name}
        if "active" in part:
            if not isinstance(part["active"], bool):
                raise KitError(where + ": \"active\" must be true or false")
            if not part["active"]:
                node["active"] = False  # shown by the game when it needs it (a muzzle flash)
        node["position"] = at
        if rotation is not None:
            node["rotation"] = rotation
        if "components" in part:
            if not isinstance(part["components"], list):
                raise KitError(where + ": \"components\" must be a list")
            node["components"] = part["components"]
        children = []
        if "shape" in part:
            children.append(self.shape(part, where))
            self.shapes.append((path,) + self.ground_shapes.pop())
        elif any(k in part for k in ("size", "pivot", "offset", "color", "unlit")):
            raise KitError(where + ": \"size\", \"pivot\", \"offset\", \"color\" and \"unlit\" need a \"shape\"")
        self.mirroring += bool(part.get("mirror"))
        children += self.nodes(part.get("children", []), path, where)
        self.mirroring -= bool(part.get("mirror"))
        if children:
            node["children"] = children
        return node

    def shape(self, part, where):
        shape = part["shape"]
        if not isinstance(shape, str):
            raise KitError(where + ": \"shape\" must be a primitive's name or a mesh's path")
        if shape in PRIMITIVE_EXTENTS:
            extent, centre = PRIMITIVE_EXTENTS[shape], (0, 0, 0)
        elif "/" in shape:
            found = self.mesh_bounds(shape)
            if found is None:
                raise KitError(where + ": no mesh '" + shape + "' (made by a description or in assets/)")
            low, high = found
            extent = [h - l for l, h in zip(low, high)]
            centre = [(h + l) / 2 for l, h in zip(low, high)]
        else:
            raise KitError(where + ": unknown shape '" + shape + "' (one of " + ", ".join(PRIMITIVE_EXTENTS) +
                           ", or a mesh's path)")
        if "size" not in part:
            raise KitError(where + ": a shape needs a \"size\"")
        size = _vector(part["size"], where, "size")
        if any(s <= 0 for s in size):
            raise KitError(where + ": every \"size\" must be above 0")
        pivot = part.get("pivot", "center")
        if isinstance(pivot, str):
            if pivot not in PIVOTS:
                raise KitError(where + ": unknown pivot '" + pivot + "' (one of " + ", ".join(PIVOTS) +
                               ", or [x, y, z] shares of the size)")
            pivot = PIVOTS[pivot]
        else:
            pivot = _vector(pivot, where, "pivot")
        offset = _vector(part.get("offset", [0, 0, 0]), where, "offset")
        scale = [s / e if e else 1.0 for s, e in zip(size, extent)]
        # The shape's centre sits `pivot` shares of its size away from the joint; a mesh whose
        # bounds are not centred on its origin is moved back by its scaled centre.
        position = [o - p * s - c * k for o, p, s, c, k in zip(offset, pivot, size, centre, scale)]
        renderer = {"type": "MeshRenderer", "mesh": shape, "color": self.color(part.get("color", [1, 1, 1]), where)}
        if part.get("unlit"):
            renderer["unlit"] = True
        self.shape_count += 1
        self.ground_shapes.append((shape if shape in PRIMITIVE_EXTENTS else "Mesh", position, scale,
                                   ([c - e / 2 for c, e in zip(centre, extent)], [c + e / 2 for c, e in zip(centre, extent)])))
        return {"name": "Shape", "position": position, "scale": scale, "components": [renderer]}

    def color(self, value, where):
        if isinstance(value, str):
            if value not in self.palette:
                raise KitError(where + ": no colour '" + value + "' in \"colors\"")
            value = self.palette[value]
        if not isinstance(value, list) or len(value) not in (3, 4) or not all(
                isinstance(v, (int, float)) for v in value):
            raise KitError(where + ": a colour is [r, g, b], [r, g, b, a] or a name from \"colors\"")
        return [float(v) for v in value] + ([1.0] if len(value) == 3 else [])
