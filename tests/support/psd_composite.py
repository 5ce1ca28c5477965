#!/usr/bin/python3
"""The merged image of a PSD as Pillow reads it, written as an RGBA PNG: a
decoder of its own, independent of the one the program uses.

Usage: psd_composite.py IN.psd OUT.png; exit status 1 when Pillow cannot
read the file."""
import sys

from PIL import Image


def main():
    try:
        image = Image.open(sys.argv[1])
        image.load()
        image.convert("RGBA").save(sys.argv[2])
    except Exception as error:  # any failure to read is a missing reference
        print("error", error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
