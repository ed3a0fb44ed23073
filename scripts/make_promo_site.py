#!/usr/bin/env python3
"""Builds a promotion site from a content folder (content/promo/): the folder
that scripts/promo_server.py, or any static web server or CDN, serves.

    scripts/make_promo_site.py --out build/release/promo_site [--tool build/release/app/tumbo-bundle]

content/promo/site.json lists the bundles with their display value and
version, and the site's version:
    {"version": 1, "bundles": [{"name": "mainframe", "value": 0, "version": 1}, ...]}
Each bundle is the folder of its name, written by the bundle tool
(tumbo-bundle, docs/asset_bundles.md): every "*.prefab" is an object template,
every "*.png" a picture (the texture "textures/promo/<bundle>/<name>" of its
templates). Files in "files/" are the items' resource files, copied beside the
bundles; the video item's "promo_clip.mp4" is made by scripts/make_test_video.sh.

The site: <out>/ANDROID/<content version>/ANDROID.manifest (the main
manifest), <name>.manifest and <name> for each bundle, and the files.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

PLATFORM = "ANDROID"


def manifest_line(version):
    # The version follows a label of exactly 21 characters.
    return f"ManifestFileVersion: {version}\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", default=os.path.join(here, "..", "content", "promo"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--content-version", type=int, default=0, help="the game's content version (folder)")
    parser.add_argument("--tool", default=os.path.join(here, "..", "build", "release", "app", "tumbo-bundle"),
                        help="the bundle tool")
    options = parser.parse_args()

    with open(os.path.join(options.content, "site.json"), encoding="utf-8") as f:
        site = json.load(f)
    folder = os.path.join(options.out, PLATFORM, str(options.content_version))
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    main_manifest = [manifest_line(site["version"]), "CRC: 0\n", "AssetBundleManifest:\n", "  AssetBundleInfos:\n"]
    for i, bundle in enumerate(site["bundles"]):
        name = bundle["name"]
        subprocess.run([options.tool, os.path.join(options.content, name), os.path.join(folder, name)],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, name + ".manifest"), "w", encoding="utf-8") as out:
            out.write(manifest_line(bundle["version"]) + "CRC: 0\nAssets:\n")
        main_manifest += [f"    Info_{i}:\n", f"      Name: {name}\n", "      Dependencies: {}\n",
                          f"      Value: {bundle['value']}\n"]
    with open(os.path.join(folder, PLATFORM + ".manifest"), "w", encoding="utf-8") as out:
        out.write("".join(main_manifest))
    # The video item's clip, made by the ffmpeg command.
    subprocess.run([os.path.join(here, "make_test_video.sh"), os.path.join(folder, "promo_clip.mp4"), "4"],
                   check=True)
    files = os.path.join(options.content, "files")
    if os.path.isdir(files):
        for entry in sorted(os.listdir(files)):
            shutil.copy(os.path.join(files, entry), os.path.join(folder, entry))
    print(f"promotion site: {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
