#!/usr/bin/env python3
"""Draws the suite's bitmaps, icons and animated pictures into a folder:
  generate.py <output folder>
Every module in art/ offers files(): a mapping of file name to a function that
writes that file to the path it is given. The resource scripts include the
files by name from the output folder."""
import importlib.util
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))


def main(out):
    out.mkdir(parents=True, exist_ok=True)
    names = {}
    for module_path in sorted((here / "art").glob("*.py")):
        spec = importlib.util.spec_from_file_location(module_path.stem, module_path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        for name, write in module.files().items():
            if name in names:
                sys.exit(f"{name}: drawn by both {names[name]} and {module_path.name}")
            names[name] = module_path.name
            write(str(out / name))
    (out / "art.stamp").write_text("\n".join(sorted(names)) + "\n")


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]))
