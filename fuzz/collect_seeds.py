#!/usr/bin/env python3
"""collect_seeds.py LOADER OUTDIR: fills OUTDIR with the seed inputs of one loader's fuzz target.

Seeds are the shipped files the loader reads (assets/, tests/playthrough/), the loader's test fixtures and
its regression corpus (tests/fixtures/regression/LOADER/; from a folder entry, the loader's files in it).
Scenes are renamed "Fuzz", the scene the fuzz target loads. Nothing is copied into the source tree.
"""
import pathlib
import re
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
REGRESSION = ROOT / "tests" / "fixtures" / "regression"

# Where each loader's files live inside an assets folder (as in fuzz/LoaderHarness.cpp).
KINDS = {
    "scene": lambda rel: rel.startswith("scenes/"),
    "template": lambda rel: rel.startswith("Templates/") or rel == "GameManager.json",
    "controller": lambda rel: rel.startswith("Animations/") and rel.endswith(".controller.json"),
    "timeline": lambda rel: rel.startswith("Timelines/"),
    "bank": lambda rel: rel == "audio/bank.json",
    "level": lambda rel: rel.startswith("Levels/RotationPieces/level_"),
    "camera": lambda rel: rel.startswith("CameraSettingsSO/RudodavaVavez/"),
    "fonts": lambda rel: rel == "fonts/fonts.json",
    "input": lambda rel: True,
    "prefs": lambda rel: True,
}

# Small stores for the preferences, which ship no file of their own.
PREFS = [
    '{"musicVolume": 0.8, "progress": 3, "language": "FR"}\n',
    '{\n  "a": -2147483648,\n  "b": 1e-7,\n  "c": "\\u706f\\u5854",\n  "d": 7.0\n}\n',
    "{}\n",
]


def files_in(folder, kind):
    for f in sorted(folder.rglob("*.json")):
        rel = f.relative_to(folder).as_posix()
        if KINDS[kind](rel):
            yield f


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in KINDS:
        sys.exit(__doc__.strip().splitlines()[0] + "\nLOADER: " + " ".join(KINDS))
    kind, out = sys.argv[1], pathlib.Path(sys.argv[2])
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    sources = []
    if kind == "input":
        sources += sorted((ROOT / "tests" / "playthrough").glob("*.json"))
        sources += sorted((ROOT / "tests" / "fixtures" / "input").glob("*.json"))
    elif kind != "prefs":
        sources += list(files_in(ASSETS, kind))
    for entry in sorted((REGRESSION / kind).glob("*")):
        sources += list(files_in(entry, kind)) if entry.is_dir() else [entry]

    for i, src in enumerate(sources):
        data = src.read_bytes()
        if kind == "scene":
            data = re.sub(rb'("scene"\s*:\s*)"[^"]*"', rb'\1"Fuzz"', data, count=1)
        name = re.sub(r"[^A-Za-z0-9._-]", "_", src.relative_to(ROOT).as_posix())
        (out / f"{i:03d}-{name}").write_bytes(data)
    if kind == "prefs":
        for i, text in enumerate(PREFS):
            (out / f"store-{i}.json").write_text(text)
    print(f"{kind}: {len(list(out.iterdir()))} seeds in {out}")


if __name__ == "__main__":
    main()
