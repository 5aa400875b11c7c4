"""The one PNG writer of the picture scripts: 8-bit rows, no interlace, best compression, so the
same pixels always make the same file."""

import os
import struct
import zlib


def write_png(path, width, height, rows, alpha=True):
    """Writes `rows` (each a sequence of RGBA bytes, or RGB with alpha=False) to `path`."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))
