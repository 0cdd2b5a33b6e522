#!/usr/bin/env bash
# The patches scene on llvmpipe and on softpipe: the two pictures may differ
# in at most 0.1 % of their pixels (ImageMagick, 1 % fuzz). The adapter list
# names at least one device.
set -euo pipefail
glscene=$1
out=${2:?output folder}
mkdir -p "$out"
export LP_NUM_THREADS=2
"$glscene" --adapters | tee "$out/adapters.txt"
[ -s "$out/adapters.txt" ]
GALLIUM_DRIVER=llvmpipe "$glscene" --scene patches --out "$out/patches-llvmpipe.png"
GALLIUM_DRIVER=softpipe "$glscene" --scene patches --out "$out/patches-softpipe.png"
differing=$(compare -metric AE -fuzz 1% "$out/patches-llvmpipe.png" "$out/patches-softpipe.png" \
  "$out/patches-difference.png" 2>&1 || true)
limit=$((1280 * 720 / 1000))
echo "differing pixels: $differing (limit $limit)"
[[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$limit" ]
