#!/usr/bin/env bash
# Writes data/fonts/Game.ttf: the Debian font fonts-wqy-microhei (face 0) cut down to the characters
# the game shows (printable ASCII, the multiplication sign, the ellipsis and the full-width colon
# U+FF1A). Needs the packages fonts-wqy-microhei and fonttools; run again when labels need more.
set -euo pipefail
cd "$(dirname "$0")/../.."
source=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
pyftsubset "$source" --font-number=0 --output-file=data/fonts/Game.ttf \
  --unicodes="U+0020-007E,U+00D7,U+2026,U+FF1A" \
  --layout-features='' --no-hinting --desubroutinize --drop-tables+=GSUB,GPOS,GDEF
ls -l data/fonts/Game.ttf
