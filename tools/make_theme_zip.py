#!/usr/bin/env python3
"""Packs a theme folder (theme.cfg and its PNG pictures) into a zip archive.
Fixed timestamps and name order, so the same folder always gives the same bytes.
    python3 tools/make_theme_zip.py <theme-folder> <archive.zip>
"""
import os
import sys
import zipfile


def main():
    folder, archive = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(folder) if n == "theme.cfg" or n.endswith(".png"))
    if "theme.cfg" not in names:
        sys.exit("no theme.cfg in " + folder)
    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    temporary = archive + ".part"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as z:
        for name in names:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read())
    os.replace(temporary, archive)


if __name__ == "__main__":
    main()
