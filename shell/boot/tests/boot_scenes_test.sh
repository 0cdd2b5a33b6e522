#!/usr/bin/env bash
# boot_scenes_test.sh GLSCENE OUT REFERENCE
# The boot animation's frame at 2000 ms on llvmpipe against its reference
# picture (ImageMagick, 5 % fuzz, at most 0.5 % of the pixels differing): it
# pins which faces are culled, the streaks' shade and the trail. Four more
# frames on llvmpipe and on softpipe: the two place the edges of the thin
# streaks a sub-pixel apart, which the trail repeats, so a pair may differ
# in up to 2.5 % of its pixels (10 % fuzz); a read of something undefined
# (a texture never drawn, a target sampled while drawn into) in far more.
set -euo pipefail
glscene=$1 out=$2 reference=$3
mkdir -p "$out"
export LP_NUM_THREADS=2
pixels=$((1280 * 720))
scenes="boot-350 boot-700 boot-3325 boot-anaglyph"

source "$(dirname "$0")/../../engine/tools/glscene_render.sh"

failed=0
check() {  # label, first picture, second picture, fuzz, limit
  local differing
  differing=$(compare -metric AE -fuzz "$4" "$2" "$3" "${3%.png}-difference.png" 2>&1 || true)
  echo "$1: $differing differing pixels (limit $5)"
  if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt "$5" ]; then failed=1; fi
}

render softpipe $scenes &
softpipe=$!
render llvmpipe boot-2000 $scenes
wait $softpipe

check "boot-2000 against $reference" "$reference" "$out/boot-2000-llvmpipe.png" 5% $((pixels * 5 / 1000))
for scene in $scenes; do
  check "$scene, llvmpipe and softpipe" "$out/$scene-llvmpipe.png" "$out/$scene-softpipe.png" 10% $((pixels / 40))
done
exit $failed
