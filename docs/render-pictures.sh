#!/usr/bin/env bash
# Makes the README's pictures of `render`: the floor plan that the class's
# writer draws, rendered on white and on black, rasterised to PNG. Needs the
# native build (scripts/test, or cmake --build build/native).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tools="$root/build/native/tools"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tools/tolvar-exchange-gen/tolvar-exchange-gen" --plan "$work/plan.txt"
for ground in white black; do
  "$tools/tolvar-exchange/tolvar-exchange" render "$work/plan.txt" -o "$work/plan-$ground.svg" \
    --width 800 --background "$ground"
  rsvg-convert "$work/plan-$ground.svg" -o "$root/docs/render-plan-$ground.png"
done
echo "made docs/render-plan-white.png and docs/render-plan-black.png"
