#!/usr/bin/env bash
# The installed game runs from its prefix alone: `cmake --install` into a fresh folder, then the
# installed program, started from elsewhere and without HANTU_ASSETS, validates the assets it
# carries and writes a screenshot of the Game scene.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/hantu share/hantu/assets/scenes/Game.json share/applications/hantu.desktop \
         share/icons/hicolor/64x64/apps/hantu.png; do
  [ -e "$prefix/$f" ] || { echo "check_install: $f was not installed" >&2; exit 1; }
done
cd "$prefix"
unset HANTU_ASSETS
"$prefix/bin/hantu" validate | tail -1
"$prefix/bin/hantu" screenshot Game "$prefix/shot.png" --frames 2 --size 160x90
[ -s "$prefix/shot.png" ] || { echo "check_install: no screenshot written" >&2; exit 1; }
echo "check_install: the installed game validated its assets and wrote a screenshot"
