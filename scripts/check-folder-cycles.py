#!/usr/bin/env python3
# Fails when two folders of device/, components/, ui/ or dialogs/ include each
# other, naming the pair and a few of the include lines on both sides.
# Usage: check-folder-cycles.py [source root]
import collections
import os
import re
import sys

LAYERS = ['device', 'components', 'ui', 'dialogs']
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SHOWN = 4


def folder_edges(root):
    """Folder -> included folder -> the include lines that make the edge."""
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            source = os.path.relpath(folder, root)
            for name in sorted(files):
                if not name.endswith(('.h', '.cpp')):
                    continue
                path = os.path.join(folder, name)
                with open(path, errors='replace') as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        included = m.group(1)
                        # Beside the file first, then below each layer's include root.
                        candidates = [os.path.join(folder, included)]
                        candidates += [os.path.join(root, l, included) for l in LAYERS]
                        for c in candidates:
                            if os.path.isfile(c):
                                target = os.path.relpath(os.path.dirname(os.path.normpath(c)), root)
                                if target != source:
                                    edges[source][target].append(
                                        os.path.relpath(path, root) + ' -> ' + included)
                                break
    return edges


def cycles(edges):
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if a < b and a in edges.get(b, {}):
                yield a, b


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    edges = folder_edges(root)
    failed = False
    for a, b in cycles(edges):
        failed = True
        print(f'{a} <-> {b}')
        for e in edges[a][b][:SHOWN]:
            print('   ', e)
        for e in edges[b][a][:SHOWN]:
            print('   ', e)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
