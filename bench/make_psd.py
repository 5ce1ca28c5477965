#!/usr/bin/env python3
"""Writes a flat RGB PSD (or PSB) of any size with PackBits rows, for the
peak-memory benchmark and for size regression files.

make_psd.py OUT WIDTH HEIGHT DEPTH [--psb] [--empty-rows | --raw]
Rows are runs of one value per channel (so the file stays small while the
decoder still fills every pixel); --empty-rows writes rows of zero bytes,
which the decoder takes as all zero; --raw writes uncompressed rows (FreeImage
decodes 32-bit data only that way)."""
import argparse
import struct


def packbits_run(length, value):
    out = bytearray()
    while length > 0:
        n = min(length, 128)
        if n == 1:
            out += bytes([0, value])
        else:
            out += bytes([(257 - n) & 0xFF, value])
        length -= n
    return bytes(out)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("width", type=int)
    p.add_argument("height", type=int)
    p.add_argument("depth", type=int, choices=[8, 16, 32])
    p.add_argument("--psb", action="store_true")
    p.add_argument("--empty-rows", action="store_true")
    p.add_argument("--raw", action="store_true")
    a = p.parse_args()
    channels = 3
    version = 2 if a.psb else 1
    row_bytes = a.width * a.depth // 8
    with open(a.out, "wb") as f:
        f.write(b"8BPS" + struct.pack(">H", version) + b"\0" * 6)
        f.write(struct.pack(">HIIHH", channels, a.height, a.width, a.depth, 3))
        f.write(struct.pack(">I", 0))  # colour mode data
        f.write(struct.pack(">I", 0))  # image resources
        f.write(struct.pack(">Q" if a.psb else ">I", 0))  # layers
        if a.raw:
            f.write(struct.pack(">H", 0))
            for c in range(channels):
                row = bytes([0x3E + 0x20 * c]) * row_bytes
                for _ in range(a.height):
                    f.write(row)
            return
        f.write(struct.pack(">H", 1))  # PackBits
        rows = []
        for c in range(channels):
            row = b"" if a.empty_rows else packbits_run(row_bytes, 0x3E + 0x20 * c)
            rows.append(row)
        count = ">I" if a.psb else ">H"
        for c in range(channels):
            f.write(struct.pack(count, len(rows[c])) * a.height)
        for c in range(channels):
            f.write(rows[c] * a.height)


if __name__ == "__main__":
    main()
