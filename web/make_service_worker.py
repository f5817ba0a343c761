#!/usr/bin/env python3
"""Writes the web build's service worker: TEMPLATE with its cache's name and file list.

Usage: make_service_worker.py TEMPLATE SITE_DIR

Every file of SITE_DIR but the worker itself is listed ("./" for the page); the cache is named
after a hash of their contents.
"""
import hashlib
import json
import os
import sys

WORKER = "service_worker.js"


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    template, site = argv[1], argv[2]
    names = sorted(n for n in os.listdir(site)
                   if os.path.isfile(os.path.join(site, n)) and n != WORKER and not n.startswith("."))
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode())
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    files = ["./"] + names
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@CACHE@", "liftload-" + digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(files))
    with open(os.path.join(site, WORKER), "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
