#!/usr/bin/env bash
# Renders the PNG icons from the two SVG drawings (needs librsvg2-bin).
# The small drawing serves 16 to 24 px, the full one everything larger.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 22 24; do rsvg-convert -w $size -h $size org.talvero.Talvero-small.svg -o org.talvero.Talvero-$size.png; done
for size in 32 48 64 128 256; do rsvg-convert -w $size -h $size org.talvero.Talvero.svg -o org.talvero.Talvero-$size.png; done
