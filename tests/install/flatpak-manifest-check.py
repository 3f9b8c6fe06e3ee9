#!/usr/bin/env python3
"""What can be checked of the Flatpak manifest without its runtime: it reads,
names the application id the launcher, the software-centre entry and the icons
carry, builds with options the build knows, asks for no more of the system than
the game uses, and pins every source. Usage: flatpak-manifest-check.py SOURCE_DIR BUILD_DIR"""
import pathlib
import re
import sys

import yaml

source, build = (pathlib.Path(p) for p in sys.argv[1:3])
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


manifests = sorted((source / "desktop").glob("*.yml"))
check(len(manifests) == 1, f"one manifest in desktop/, found {len(manifests)}")
manifest = yaml.safe_load(manifests[0].read_text())
app_id = manifest.get("id", "")
check(manifests[0].stem == app_id, f"{manifests[0].name} is not named after the id {app_id}")

metainfo = (source / "desktop" / f"{app_id}.metainfo.xml")
check(metainfo.is_file(), f"no desktop/{app_id}.metainfo.xml")
if metainfo.is_file():
    check(f"<id>{app_id}</id>" in metainfo.read_text(), "the metainfo has another id")
    check(f">{app_id}.desktop</launchable>" in metainfo.read_text(),
          "the metainfo launches another desktop file")
launcher = source / "desktop" / f"{app_id}.desktop"
check(launcher.is_file() and f"Icon={app_id}\n" in launcher.read_text(),
      f"no desktop/{app_id}.desktop with Icon={app_id}")
cmake = (source / "CMakeLists.txt").read_text()
check(f"set(PELLORIA_APP_ID {app_id})" in cmake, "the build knows another application id")
icons = sorted((build / "icons" / "hicolor").glob("*/apps/*.png"))
check(icons and all(icon.stem == app_id for icon in icons),
      f"icons not all named {app_id}.png: {[str(i) for i in icons]}")

check(manifest.get("runtime") == "org.freedesktop.Platform", "not the freedesktop runtime")
check(manifest.get("sdk") == "org.freedesktop.Sdk", "not the freedesktop SDK")
check(re.fullmatch(r"\d\d\.08", str(manifest.get("runtime-version", ""))),
      "the runtime version is not a freedesktop release")
check(manifest.get("command") == "pelloria", "the command is not pelloria")

# The game draws in a window, plays sound, reads gamepads and opens the result
# page through the portal: nothing of the home, the host or the network.
args = manifest.get("finish-args", [])
check("--socket=pulseaudio" in args, "no sound")
check("--socket=wayland" in args and "--socket=fallback-x11" in args,
      "not Wayland with X11 as the fallback")
for arg in args:
    check(not re.match(r"--(filesystem|share=network|talk-name|system-talk-name|socket=x11$)", arg),
          f"asks for {arg}")

all_cmake = "\n".join(p.read_text() for p in source.rglob("CMakeLists.txt")
                      if not any(part.startswith("build") for part in p.relative_to(source).parts))
modules = manifest.get("modules", [])
check(modules and modules[-1].get("name") == "pelloria", "the game is not the last module")
for module in modules:
    name = module.get("name", "?")
    sources = module.get("sources", [])
    check(sources, f"{name} has no sources")
    for src in sources:
        kind = src.get("type")
        if kind == "git":
            check(src.get("url", "").startswith("https://") and ("tag" in src or "commit" in src),
                  f"{name}: a git source without https, tag or commit")
        elif kind in ("archive", "file"):
            check("sha256" in src, f"{name}: a download without sha256")
        elif kind == "dir":
            check((manifests[0].parent / src.get("path", "")).resolve() == source.resolve(),
                  f"{name}: the dir source is not this tree")
        else:
            check(False, f"{name}: unexpected source type {kind}")
    if name == "pelloria":
        for opt in module.get("config-opts", []):
            var = re.match(r"-D(PELLORIA_[A-Z_]+)=", opt)
            if var:
                check(re.search(rf"(option|set)\({var.group(1)}\b", all_cmake),
                      f"the build has no {var.group(1)}")
        check("-DPELLORIA_INSTALL_GAMESDIR=bin" in module.get("config-opts", []),
              "the game would not be installed in /app/bin")

if failures:
    print("\n".join("FAIL " + f for f in failures))
    sys.exit(1)
print(f"flatpak-manifest-check: {manifests[0].name}: {len(modules)} modules, id {app_id}")
