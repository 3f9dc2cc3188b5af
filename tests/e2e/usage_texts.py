"""The usage and version texts of varn, shared by the case tables (not a table itself)."""

import os


# The expected --help text is kept as data in usage.txt, with @NAME@ where the program name
# stands.
USAGE_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "usage.txt")


def usage(name="varn"):
    with open(USAGE_FILE, "rb") as f:
        return f.read().replace(b"@NAME@", name.encode())


VERSION = (
    b"ZEK varn version 3.02 + multi-byte extension 1.07\n\n"
    b"Copyright (C) 2026 The varn authors.\n"
    b"This program is distributed in the hope that it will be useful, but it comes\n"
    b"WITHOUT ANY WARRANTY, to the extent permitted by law; not even the implied\n"
    b"warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n"
)
