#!/bin/sh
# Regenerates talvero.ico from the program icon's PNG sizes (needs ImageMagick).
set -e
cd "$(dirname "$0")"
icons=../icons/org.talvero.Talvero
convert "$icons-16.png" "$icons-24.png" "$icons-32.png" "$icons-48.png" "$icons-64.png" "$icons-256.png" talvero.ico
