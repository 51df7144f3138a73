"""tools/model_kit/kit_error.py — a description the kit cannot build; the message names the
description file, the part or clip, and what is wrong."""


class KitError(Exception):
    pass
