#!/usr/bin/env bash
# compare_demo.sh UIDEMO REFERENCE OUTPUT_DIR
# The demo's picture 400 ms into its opening against the stored reference;
# on a mismatch the capture and a difference picture stay in OUTPUT_DIR.
set -euo pipefail
demo=$1 reference=$2 out=$3
mkdir -p "$out"
shot="$out/uidemo.png"
rm -f "$shot" "$out/uidemo-diff.png"
"$demo" --at 400 --screenshot "$shot"
[ -s "$shot" ] || { echo "uidemo wrote no screenshot" >&2; exit 1; }
# At most 1 % of the pixels may differ by more than 1 %.
pixels=$(identify -format '%[fx:w*h]' "$reference")
differing=$(compare -metric AE -fuzz 1% "$shot" "$reference" "$out/uidemo-diff.png" 2>&1 >/dev/null || true)
echo "differing pixels: $differing of $pixels"
[[ "$differing" =~ ^[0-9.e+]+$ ]] || { echo "compare failed: $differing" >&2; exit 1; }
if ! awk -v d="$differing" -v p="$pixels" 'BEGIN { exit !(d + 0 <= p / 100) }'; then
  echo "the demo's picture differs from $reference (see $out)" >&2
  exit 1
fi
rm -f "$out/uidemo-diff.png"
