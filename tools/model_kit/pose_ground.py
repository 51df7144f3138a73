"""tools/model_kit/pose_ground.py — where a posed model meets the ground: the lowest point of
all its shapes with its joints turned as a pose says, so a key marked "ground" can lay a body
on the road (lying, dead, crawling) without the hips' height worked out by hand.

The joints turn as the engine turns them (engine/scene/transform.cpp: about y, then x, then z
of the parent's frame, i.e. R = Ry * Rx * Rz). Each shape's lowest point is exact for the
round primitives (a sphere and a capsule's ends are ellipsoids once scaled, a cylinder's and a
cone's rims circles) and the corners of its box for the rest."""

import math

from kit_error import KitError

RIM_STEPS = 24


def _rotation(degrees):
    x, y, z = (math.radians(d) for d in degrees)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return _mul(_mul(ry, rx), rz)


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def _lowest_of_shape(kind, basis, centre, bounds):
    """The lowest world y of a shape: `basis` maps the shape's unit space (before its scale, its
    columns already scaled) into the world, `centre` is where its origin lands."""
    row = basis[1]  # world y of a unit-space point p is centre_y + row . p

    def ellipsoid(at, radius):
        c = centre[1] + sum(r * a for r, a in zip(row, at))
        return c - radius * math.sqrt(sum(r * r for r in row))

    if kind == "Sphere":
        return ellipsoid([0, 0, 0], 0.5)
    if kind == "Capsule":
        return min(ellipsoid([0, 0.5, 0], 0.5), ellipsoid([0, -0.5, 0], 0.5))
    if kind in ("Cylinder", "Cone"):
        rims = [-1, 1] if kind == "Cylinder" else [-1]
        points = [[0.5 * math.cos(2 * math.pi * k / RIM_STEPS), y, 0.5 * math.sin(2 * math.pi * k / RIM_STEPS)]
                  for y in rims for k in range(RIM_STEPS)]
        if kind == "Cone":
            points.append([0, 1, 0])
    else:
        low, high = bounds
        points = [[(low, high)[i >> k & 1][k] for k in range(3)] for i in range(8)]
    return min(centre[1] + sum(r * p for r, p in zip(row, point)) for point in points)


def lowest_point(joints, shapes, pose):
    """The lowest world y of every shape, with each joint at pose[name] = (rotation, position)
    or at rest. `shapes` is [(joint path, kind, position, scale, (low, high) bounds)]."""
    frames = {}  # joint path -> (world rotation, world position)

    def frame(path):
        if path in frames:
            return frames[path]
        joint = joints[path]
        rotation, position = pose.get(joint.name, (None, None))
        local = _rotation(rotation or joint.rotation or [0, 0, 0])
        place = position or joint.at
        parent = path.rpartition("/")[0]
        if parent:
            parent_rotation, parent_position = frame(parent)
            world = (_mul(parent_rotation, local), [a + b for a, b in zip(parent_position, _apply(parent_rotation, place))])
        else:
            world = (local, list(place))
        frames[path] = world
        return world

    lowest = None
    for path, kind, position, scale, bounds in shapes:
        rotation, origin = frame(path)
        centre = [a + b for a, b in zip(origin, _apply(rotation, position))]
        basis = [[rotation[i][k] * scale[k] for k in range(3)] for i in range(3)]
        low = _lowest_of_shape(kind, basis, centre, bounds)
        lowest = low if lowest is None else min(lowest, low)
    if lowest is None:
        raise KitError("a model with no shapes has no ground")
    return lowest
