#!/bin/sh
# Runs the built nsbseeds and nsbinfo: a shader file the library saved is listed with its attributes,
# implementations, passes and stages; every seed file loads; a file that is not a shader is refused by name.
set -u
seeds="$1"
nsbinfo="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$seeds" "$dir" --written >/dev/null || { echo "nsbseeds failed"; exit 1; }
"$nsbinfo" "$dir/written.nsb" >"$dir/out.txt" 2>&1 || { echo "nsbinfo refused the written file"; cat "$dir/out.txt"; exit 1; }
for line in "shader SampleShader" "attributes: 12" "Weights (array) ranged" "implementations: 2" \
            "implementation 0 Main: main path" "pass 0 P0" "pixel program a.psh main ps_2_0" \
            "stage 1 S0 texture 0x00001000 states 2 samplers 2" "stream 1 register 2 NiTexCoord0 Float2"; do
    grep -qF "$line" "$dir/out.txt" || { echo "missing: $line"; cat "$dir/out.txt"; exit 1; }
done
"$nsbinfo" "$dir"/sample_*.nsb >/dev/null || { echo "a seed did not load"; exit 1; }
printf 'not a shader' >"$dir/bad.nsb"
if "$nsbinfo" "$dir/bad.nsb" >"$dir/bad.txt" 2>&1; then echo "nsbinfo accepted a bad file"; exit 1; fi
grep -qF "bad.nsb: not a readable binary shader file" "$dir/bad.txt" || { echo "no refusal line"; exit 1; }
echo ok
