"""tools/model_kit/meshes.py — mesh files the kit makes (assets/Meshes/...), and the bounds of
any mesh a part names, so a part's "size" means the same for a mesh as for a primitive.

An extruded mesh is a side outline (z forward, y up) pushed out along x. The outline is
scaled to fill the unit box, like the Box primitive, so a part sizes it by its "size". Faces are
flat and wind counter-clockwise about their outward normal, as the engine's primitives do."""

from kit_error import KitError


def _cross2(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def _area2(points):
    return sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(points, points[1:] + points[:1]))


def _inside(p, a, b, c):
    return _cross2(a, b, p) >= 0 and _cross2(b, c, p) >= 0 and _cross2(c, a, p) >= 0


def _segments_cross(a, b, c, d):
    """True when segment ab meets cd (touching counts: an outline may not touch itself either)."""
    d1, d2, d3, d4 = _cross2(c, d, a), _cross2(c, d, b), _cross2(a, b, c), _cross2(a, b, d)
    if ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)) and d1 and d2 and d3 and d4:
        return True

    def on(p, q, r):  # r on segment pq, given the three are in line
        return min(p[0], q[0]) <= r[0] <= max(p[0], q[0]) and min(p[1], q[1]) <= r[1] <= max(p[1], q[1])

    return ((d1 == 0 and on(c, d, a)) or (d2 == 0 and on(c, d, b)) or
            (d3 == 0 and on(a, b, c)) or (d4 == 0 and on(a, b, d)))


def triangulate(points, where):
    """Ear clipping of a simple counter-clockwise polygon: index triples, counter-clockwise."""
    left = list(range(len(points)))
    triangles = []
    while len(left) > 3:
        for k in range(len(left)):
            i, j, n = left[k - 1], left[k], left[(k + 1) % len(left)]
            a, b, c = points[i], points[j], points[n]
            if _cross2(a, b, c) <= 0:
                continue  # a reflex corner is no ear
            if any(_inside(points[m], a, b, c) for m in left if m not in (i, j, n)):
                continue
            triangles.append((i, j, n))
            del left[k]
            break
        else:
            raise KitError(where + ": the outline crosses itself")
    triangles.append(tuple(left))
    return triangles


def _outline(recipe, where):
    points = recipe.get("outline")
    if not isinstance(points, list) or len(points) < 3 or any(
            not isinstance(p, list) or len(p) != 2 or not all(isinstance(v, (int, float)) for v in p) for p in points):
        raise KitError(where + ": \"outline\" must be three or more [z, y] points")
    points = [(float(p[0]), float(p[1])) for p in points]
    n = len(points)
    for i in range(n):
        for j in range(i + 1, n):
            if j == i + 1 or (i == 0 and j == n - 1):
                continue  # neighbours meet at their shared point
            if _segments_cross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]):
                raise KitError(where + ": the outline crosses itself (edges from point " + str(i) + " and point " +
                               str(j) + ")")
    # Straight runs add nothing but faces with no area.
    kept = [p for k, p in enumerate(points) if abs(_cross2(points[k - 1], p, points[(k + 1) % len(points)])) > 1e-12]
    if len(kept) < 3 or abs(_area2(kept)) < 1e-12:
        raise KitError(where + ": the outline encloses nothing")
    if _area2(kept) < 0:
        kept.reverse()
    zs, ys = [p[0] for p in kept], [p[1] for p in kept]
    zc, yc = (min(zs) + max(zs)) / 2, (min(ys) + max(ys)) / 2
    zspan, yspan = max(zs) - min(zs), max(ys) - min(ys)
    return [((z - zc) / zspan, (y - yc) / yspan) for z, y in kept]


def _sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def _cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _unit(v):
    length = _dot(v, v) ** 0.5
    return [c / length for c in v]


def extrude(recipe, where):
    """The mesh file (as a dict) of an extruded outline."""
    outline = _outline(recipe, where)
    positions, normals, indices = [], [], []

    def face(corners, normal):
        base = len(positions)
        first = corners[0]
        if _dot(_cross(_sub(corners[1], first), _sub(corners[2], first)), normal) < 0:
            corners = corners[::-1]
        positions.extend(corners)
        normals.extend([normal] * len(corners))
        for k in range(1, len(corners) - 1):
            indices.extend([base, base + k, base + k + 1])

    # The two flat sides: triangles of the outline, each side facing out.
    for x in (-0.5, 0.5):
        for tri in triangulate(outline, where):
            face([[x, outline[i][1], outline[i][0]] for i in tri], [1.0 if x > 0 else -1.0, 0.0, 0.0])
    # The band round the outline, a flat quad per edge.
    for k, (z0, y0) in enumerate(outline):
        z1, y1 = outline[(k + 1) % len(outline)]
        # Outward for a counter-clockwise outline: the edge turned a quarter to its right.
        normal = _unit([0.0, -(z1 - z0), y1 - y0])
        face([[-0.5, y0, z0], [0.5, y0, z0], [0.5, y1, z1], [-0.5, y1, z1]], normal)

    mesh = {"positions": positions, "normals": normals}
    if "color" in recipe:
        mesh["colors"] = [recipe["color"]] * len(positions)
    mesh["indices"] = indices
    return mesh


MESH_FIELDS = {"path", "extrude", "color", "comment"}


def make_mesh(recipe, where):
    unknown = sorted(set(recipe) - MESH_FIELDS)
    if unknown:
        raise KitError(where + ": unknown field \"" + unknown[0] + "\" (a mesh has path, extrude, color, comment)")
    if "extrude" not in recipe:
        raise KitError(where + ": a mesh needs \"extrude\"")
    color = recipe.get("color")
    if color is not None and (not isinstance(color, list) or len(color) not in (3, 4)):
        raise KitError(where + ": \"color\" must be [r, g, b] or [r, g, b, a]")
    body = {"outline": recipe["extrude"]}
    if color is not None:
        body["color"] = color
    return extrude(body, where)


def bounds(mesh):
    """(min, max) corners of a mesh dict's positions."""
    xs = list(zip(*mesh["positions"]))
    return [min(axis) for axis in xs], [max(axis) for axis in xs]
