#!/bin/sh
# Writes the seeds of fuzz_dx9texture: the image seeds of fuzz_d3dxtexture (DDS, TGA, BMP) and the pixel-data
# seeds of fuzz_pixeldata, each behind the selector byte that makes the target read it as that kind.
# Run from the repository root: tools/dx9textureseeds.sh
set -eu
out=fuzz/corpus/fuzz_dx9texture
mkdir -p "$out"
for f in fuzz/corpus/fuzz_d3dxtexture/*; do
    case "$f" in
        *.dds) sel='\000' ;;
        *.tga) sel='\001' ;;
        *.bmp) sel='\002' ;;
        *) continue ;;
    esac
    { printf "$sel"; cat "$f"; } > "$out/$(basename "$f")"
done
for f in fuzz/corpus/fuzz_pixeldata/*.nif; do
    { printf '\112'; cat "$f"; } > "$out/$(basename "$f")"
done
