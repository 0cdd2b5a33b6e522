#!/usr/bin/env bash
# Every scene on llvmpipe and on softpipe: each pair of pictures may differ
# in at most 0.1 % of their pixels (ImageMagick, 1 % fuzz). softpipe offers
# no multisampling, so the msaa scene runs on llvmpipe alone. The adapter
# list names at least one device; --repeat prints the frame rate.
set -euo pipefail
glscene=$1
out=${2:?output folder}
mkdir -p "$out"
export LP_NUM_THREADS=2
"$glscene" --adapters | tee "$out/adapters.txt"
[ -s "$out/adapters.txt" ]
scenes="patches background analog anaglyph side0 side1 side2 blur aniso launcher clear"

source "$(dirname "$0")/glscene_render.sh"

# The two rasterisers side by side: softpipe is the slower one.
render softpipe $scenes &
softpipe=$!
render llvmpipe $scenes msaa
wait $softpipe

# The driver is named here too: left to choose, Mesa loads and unloads other
# drivers first, and LeakSanitizer's own thread walk crashes on the thread-local
# storage they leave behind.
GALLIUM_DRIVER=llvmpipe "$glscene" --scene launcher --out "$out/launcher-repeat.png" --repeat 3 | grep -E '^frames/s [0-9.]+$'

limit=$((1280 * 720 / 1000))
failed=0
for scene in $scenes; do
  differing=$(compare -metric AE -fuzz 1% "$out/$scene-llvmpipe.png" "$out/$scene-softpipe.png" \
    "$out/$scene-difference.png" 2>&1 || true)
  echo "$scene: $differing differing pixels (limit $limit)"
  if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt "$limit" ]; then failed=1; fi
done
exit $failed
