#!/usr/bin/env python3
"""Builds a promotion site from a content folder (content/promo/): the folder
that scripts/promo_server.py, or any static web server or CDN, serves.

    scripts/make_promo_site.py [--content content/promo] --out build/release/promo_site

content/promo/site.json lists the bundles with their display value and
version, and the site's version:
    {"version": 1, "bundles": [{"name": "mainframe", "value": 0, "version": 1}, ...]}
Each bundle is the folder of its name: every "*.prefab.json" is an object
template (named "Assets/<Name>.prefab" in the bundle), every "*.png" a picture
(the texture "textures/promo/<bundle>/<name>" of its templates). Files in
"files/" are the items' resource files (videos), copied beside the bundles.

The site: <out>/ANDROID/<content version>/ANDROID.manifest (the main
manifest), <name>.manifest and <name> for each bundle, and the files.
"""

import argparse
import base64
import json
import os
import shutil
import sys

PLATFORM = "ANDROID"


def manifest_line(version):
    # The version follows a label of exactly 21 characters.
    return f"ManifestFileVersion: {version}\n"


def pack(folder):
    assets = []
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        if entry.endswith(".prefab.json"):
            with open(path, encoding="utf-8") as f:
                assets.append({"name": "Assets/" + entry[: -len(".json")], "object": json.load(f)})
        elif entry.endswith(".png"):
            with open(path, "rb") as f:
                assets.append({"name": entry, "png": base64.b64encode(f.read()).decode("ascii")})
    return json.dumps({"assets": assets}, separators=(",", ":")).encode("utf-8")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", default=os.path.join(here, "..", "content", "promo"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--content-version", type=int, default=0, help="the game's content version (folder)")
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
        with open(os.path.join(folder, name), "wb") as out:
            out.write(pack(os.path.join(options.content, name)))
        with open(os.path.join(folder, name + ".manifest"), "w", encoding="utf-8") as out:
            out.write(manifest_line(bundle["version"]) + "CRC: 0\nAssets:\n")
        main_manifest += [f"    Info_{i}:\n", f"      Name: {name}\n", "      Dependencies: {}\n",
                          f"      Value: {bundle['value']}\n"]
    with open(os.path.join(folder, PLATFORM + ".manifest"), "w", encoding="utf-8") as out:
        out.write("".join(main_manifest))
    files = os.path.join(options.content, "files")
    if os.path.isdir(files):
        for entry in sorted(os.listdir(files)):
            shutil.copy(os.path.join(files, entry), os.path.join(folder, entry))
    print(f"promotion site: {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
