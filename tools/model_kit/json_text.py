"""tools/model_kit/json_text.py — the kit's JSON writer: short values on one line, long ones
broken over indented lines, numbers rounded to a tenth of a millimetre, so the files read well
in a diff and come out byte for byte the same on every run."""

import json

WIDTH = 110


def number(value):
    """A number as the files spell it: at most four decimals, no "-0", whole numbers bare."""
    if isinstance(value, bool):
        return "true" if value else "false"
    rounded = round(float(value), 4)
    if rounded == 0:
        return "0"
    if rounded == int(rounded):
        return str(int(rounded))
    return repr(rounded)


def _scalar(value):
    if isinstance(value, bool) or value is None:
        return json.dumps(value)
    if isinstance(value, (int, float)):
        return number(value)
    return json.dumps(value, ensure_ascii=False)


def _inline(value):
    if isinstance(value, dict):
        if not value:
            return "{}"
        return "{ " + ", ".join(json.dumps(k) + ": " + _inline(v) for k, v in value.items()) + " }"
    if isinstance(value, list):
        return "[" + ", ".join(_inline(v) for v in value) + "]"
    return _scalar(value)


def _write(value, indent, lead):
    """`value` placed after `lead` characters already on its line, at nesting `indent`."""
    one_line = _inline(value)
    if lead + len(one_line) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return one_line
    inner = " " * (indent + 2)
    if isinstance(value, dict):
        items = []
        for key, item in value.items():
            head = json.dumps(key) + ": "
            items.append(inner + head + _write(item, indent + 2, len(inner) + len(head)))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if all(not isinstance(v, (dict, list)) for v in value):
        # A long run of numbers (indices): as many to a line as fit.
        lines, line = [], ""
        for text in (_scalar(v) for v in value):
            if line and len(inner) + len(line) + len(text) + 2 > WIDTH:
                lines.append(inner + line + ",")
                line = ""
            line = line + ", " + text if line else text
        lines.append(inner + line)
        return "[\n" + "\n".join(lines) + "\n" + " " * indent + "]"
    items = [inner + _write(item, indent + 2, len(inner)) for item in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def dumps(value):
    """The whole file's text, ending in a line break."""
    return _write(value, 0, 0) + "\n"
