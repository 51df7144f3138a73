"""tools/levels/level_error.py — the error the level tool stops on: a file it cannot read or a
table or description it cannot make sense of. The message names the file and what is wrong."""


class LevelError(Exception):
    pass
