"""tools/model_kit/clips.py — key poses of named joints turned into an animation controller
(engine/anim/animator_controller.h): one state per clip, and per clip one track per joint it
moves, on that joint's path from the model's root.

A pose gives a joint's local rotation in Euler degrees, as a template's "rotation" would (a
bare number is the angle about x, the hinge of hips, knees and elbows, with the rest pose's
turns about y and z kept), and may "move" it from its rest place. A joint a clip moves but its first key does not name starts from its rest pose; a
looping clip ends where it starts, so it loops without a jump. A key with "ground": JOINT (a top
part, such as the hips) has that joint's height set so the lowest of the shapes hanging from it
touches y = 0: a body lying on the road, whatever its limbs do."""

from kit_error import KitError
from parts import mirror_rotation
from pose_ground import lowest_point

CLIP_FIELDS = {"name", "length", "loop", "speed", "mirrorHalf", "keys", "events", "comment"}
ANIMATOR_FIELDS = {"controller", "entry", "parameters", "transitions", "clips", "comment", "cullingMode"}
CULLING_MODES = ("AlwaysAnimate", "CullUpdateTransforms")


def swap_sides(name):
    return name.replace("Left", "\0").replace("Right", "Left").replace("\0", "Right")


def _number(value, where, field):
    if not isinstance(value, (int, float)) or isinstance(value, bool):
        raise KitError(where + ": \"" + field + "\" must be a number")
    return float(value)


def _triple(value, where):
    if not isinstance(value, list) or len(value) != 3 or not all(
            isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
        raise KitError(where + " must be three numbers")
    return [float(v) for v in value]


def parse_pose_value(value, where, rest):
    """A joint's entry in a pose: (rotation or None, move or None). A bare number is the angle
    about x; the turns about y and z stay those of the joint's rest pose `rest`."""
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return [float(value), rest[1], rest[2]], None
    if isinstance(value, list):
        return _triple(value, where), None
    if isinstance(value, dict):
        unknown = sorted(set(value) - {"rotation", "move"})
        if unknown or not value:
            raise KitError(where + ": a pose entry has \"rotation\" and/or \"move\"")
        rotation = value.get("rotation")
        if rotation is not None:
            rotation = parse_pose_value(rotation, where + " rotation", rest)[0]
        move = _triple(value["move"], where + " move") if "move" in value else None
        return rotation, move
    raise KitError(where + ": a pose entry is degrees about x, [x, y, z] degrees, or {\"rotation\", \"move\"}")


def _mirror_entry(entry):
    rotation, move = entry
    return (mirror_rotation(rotation) if rotation else None, [-move[0], move[1], move[2]] if move else None)


def build_clip(recipe, joints, where, shapes=()):
    if not isinstance(recipe, dict) or not isinstance(recipe.get("name"), str):
        raise KitError(where + ": every clip needs a \"name\"")
    where = where + ": clip '" + recipe["name"] + "'"
    unknown = sorted(set(recipe) - CLIP_FIELDS)
    if unknown:
        raise KitError(where + ": unknown field \"" + unknown[0] + "\"")
    length = _number(recipe.get("length", 1.0), where, "length")
    if length <= 0:
        raise KitError(where + ": the length must be above 0")
    loop = bool(recipe.get("loop", False))
    half = bool(recipe.get("mirrorHalf", False))
    limit = length / 2 if half else length

    keys = []  # (time, {joint: (rotation, move)})
    grounds = []  # (key number, joint, where)
    for number, key in enumerate(recipe.get("keys", [])):
        at = where + ", key " + str(number)
        if not isinstance(key, dict) or set(key) - {"time", "pose", "ground"} or not isinstance(key.get("pose"), dict):
            raise KitError(at + ": a key is {\"time\": seconds, \"pose\": {joint: value}, \"ground\": joint}")
        time = _number(key.get("time", 0), at, "time")
        if time < 0 or time > limit or (half and time == limit):
            raise KitError(at + ": the time " + str(time) + " is outside the clip" +
                           (" (a mirrorHalf clip's keys fill its first half)" if half else ""))
        pose = {}
        for joint, value in key["pose"].items():
            if joint not in joints:
                raise KitError(at + ": no joint named '" + joint + "'")
            pose[joint] = parse_pose_value(value, at + ", '" + joint + "'", joints[joint].rotation or [0.0, 0.0, 0.0])
        keys.append((time, pose))
        if "ground" in key:
            grounds.append((len(keys) - 1, key["ground"], at))
    if not keys:
        raise KitError(where + ": a clip needs \"keys\"")
    times = [t for t, _ in keys]
    if times != sorted(times) or len(set(times)) != len(times):
        raise KitError(where + ": keys must be in time order, one per time")
    for number, joint, at in grounds:
        _ground(keys, number, joint, joints, shapes, at)
    if half:
        # The second step is the first with the sides swapped.
        for time, pose in list(keys):
            other = {}
            for joint, entry in pose.items():
                twin = swap_sides(joint)
                if twin not in joints:
                    raise KitError(where + ": mirrorHalf needs a joint '" + twin + "' to mirror '" + joint + "'")
                other[twin] = _mirror_entry(entry)
            keys.append((time + length / 2, other))

    tracks = []
    for joint in joints.values():
        rotations, moves = [], []
        for time, pose in keys:
            if joint.name in pose:
                rotation, move = pose[joint.name]
                if rotation is not None:
                    rotations.append([time, rotation])
                if move is not None:
                    moves.append([time, [a + m for a, m in zip(joint.at, move)]])
        track = {"path": joint.path}
        if rotations:
            track["rotation"] = _close(rotations, joint.rotation or [0.0, 0.0, 0.0], length, loop)
        if moves:
            track["position"] = _close(moves, joint.at, length, loop)
        if len(track) > 1:
            tracks.append(track)

    clip = {"name": recipe["name"], "length": length, "tracks": tracks}
    events = recipe.get("events", [])
    for event in events:
        if not isinstance(event, dict) or not isinstance(event.get("function"), str) or not (
                0 <= _number(event.get("time", 0), where, "time") <= length):
            raise KitError(where + ": an event is {\"time\": seconds within the clip, \"function\": name}")
    if events:
        clip["events"] = sorted(events, key=lambda e: e.get("time", 0))
    state = {"name": recipe["name"], "clip": recipe["name"], "loop": loop}
    if "speed" in recipe:
        state["speed"] = _number(recipe["speed"], where, "speed")
    return clip, state


def _as_played(keys, number, joint, part, rest):
    """A joint's rotation (part 0) or move (part 1) at key `number` as the clip plays it: as that
    key gives it, else straight between the keys either side that do (from `rest` at time 0 when
    none before does), else held from the last one."""
    time = keys[number][0]
    named = [(t, pose[joint][part]) for t, pose in keys if pose.get(joint, (None, None))[part] is not None]
    before = [k for k in named if k[0] <= time] or [(0.0, rest)]
    after = [k for k in named if k[0] > time]
    start = before[-1]
    if start[0] == time or not after:
        return start[1]
    share = (time - start[0]) / (after[0][0] - start[0])
    return [a + (b - a) * share for a, b in zip(start[1], after[0][1])]


def _ground(keys, number, name, joints, shapes, where):
    """Sets the height of top joint `name` at key `number` so the lowest shape below it touches y = 0."""
    if not isinstance(name, str) or name not in joints:
        raise KitError(where + ": \"ground\" names the joint to lift or lower, and there is no joint '" + str(name) + "'")
    if "/" in joints[name].path:
        raise KitError(where + ": \"ground\" moves a top part (such as the hips), and '" + name + "' hangs from another")
    by_path = {j.path: j for j in joints.values()}
    pose = {}
    for joint in joints.values():
        rotation = _as_played(keys, number, joint.name, 0, joint.rotation or [0.0, 0.0, 0.0])
        move = _as_played(keys, number, joint.name, 1, [0.0, 0.0, 0.0])
        pose[joint.name] = (rotation, [a + m for a, m in zip(joint.at, move)])
    below = [s for s in shapes if s[0] == name or s[0].startswith(name + "/")]
    lowest = lowest_point(by_path, below, pose)
    time, key_pose = keys[number]
    rotation, move = key_pose.get(name, (None, None))
    move = list(move or _as_played(keys, number, name, 1, [0.0, 0.0, 0.0]))
    move[1] -= lowest
    key_pose[name] = (rotation, move)


def _close(keys, rest, length, loop):
    """Keys from the rest pose at 0 (unless given), and back to the start at the end of a loop."""
    if keys[0][0] > 0:
        keys.insert(0, [0.0, list(rest)])
    if loop and keys[-1][0] < length:
        keys.append([length, keys[0][1]])
    return keys


def build_controller(recipe, joints, where, shapes=()):
    if not isinstance(recipe, dict):
        raise KitError(where + ": \"animator\" must be an object")
    unknown = sorted(set(recipe) - ANIMATOR_FIELDS)
    if unknown:
        raise KitError(where + ": animator: unknown field \"" + unknown[0] + "\"")
    if not isinstance(recipe.get("controller"), str) or not recipe["controller"].startswith("Animators/"):
        raise KitError(where + ": the animator needs a \"controller\" path under Animators/")
    if recipe.get("cullingMode", CULLING_MODES[0]) not in CULLING_MODES:
        raise KitError(where + ": animator: \"cullingMode\" is one of " + ", ".join(CULLING_MODES))
    clips, states = [], []
    for clip_spec in recipe.get("clips", []):
        clip, state = build_clip(clip_spec, joints, where, shapes)
        if any(c["name"] == clip["name"] for c in clips):
            raise KitError(where + ": two clips are named '" + clip["name"] + "'")
        clips.append(clip)
        states.append(state)
    if not clips:
        raise KitError(where + ": the animator needs \"clips\"")
    names = [s["name"] for s in states]
    parameters = recipe.get("parameters", [])
    entry = recipe.get("entry", names[0])
    if entry not in names:
        raise KitError(where + ": the entry state '" + str(entry) + "' is none of the clips")
    transitions = recipe.get("transitions", [])
    for t in transitions:
        ok = isinstance(t, dict) and (t.get("from") == "Any" or t.get("from") in names) and t.get("to") in names
        ok = ok and (t.get("atEnd") is True or t.get("trigger") in parameters)
        if not ok:
            raise KitError(where + ": the transition " + str(t) + " needs \"from\" (a clip or \"Any\"), \"to\" (a "
                           "clip) and a \"trigger\" from \"parameters\" or \"atEnd\": true")
    controller = {"parameters": parameters, "entry": entry, "states": states}
    if transitions:
        controller["transitions"] = transitions
    controller["clips"] = clips
    return controller
