"""Writes a file through a hidden temporary beside it (.NAME.tmp-XXXXXX, as
bbsad and the tools name theirs), so that a failed run leaves the old file
(or none) rather than half a new one."""

import os
import tempfile


def write_atomically(path, data):
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(dir=folder, prefix="." + os.path.basename(path) + ".tmp-")
    try:
        with os.fdopen(handle, "wb") as file:
            file.write(data)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise
