#!/usr/bin/env bash
# Brings the bitmap font sources into forms the asset tool reads: BDF text from the PCF files
# (pcf2bdf) and the uncompressed PSF console font.
# Usage: prepare-fonts.sh OUT_DIR
set -euo pipefail

out=$1
misc=/usr/share/fonts/X11/misc
mkdir -p "$out"
for pair in terminus-bold:ter-u16b_unicode terminus:ter-u16n_unicode spleen:spleen-8x16 \
            efont:b16 sony:8x16; do
    name=${pair%%:*}
    file=${pair#*:}
    pcf2bdf "$misc/$file.pcf.gz" > "$out/$name.bdf.tmp" 2> /dev/null || \
        { zcat "$misc/$file.pcf.gz" > "$out/$name.pcf" && pcf2bdf "$out/$name.pcf" > "$out/$name.bdf.tmp"; }
    mv -f "$out/$name.bdf.tmp" "$out/$name.bdf"
done
zcat /usr/share/consolefonts/Uni2-VGA16.psf.gz > "$out/vga.psf"
