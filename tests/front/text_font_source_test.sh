#!/bin/sh
# The stored fonts are what the converters make of the installed fonts-pc
# fonts: pc/bios/text_font/make_text_font.py (the text mode's 8 x 16 font) and
# pc/bios/make_rom_font.py (the 8 x 8 font's 80h..FFh) write their headers
# into a scratch folder, which are compared with the stored ones. Skipped (77) where fonts-pc or python3-fonttools is missing.
# Usage: text_font_source_test.sh SOURCE_DIR
set -u
source_dir=$1
font=/usr/share/fonts/pc/Px_IBM_VGA9.ttf
[ -f "$font" ] || { echo "skipped: fonts-pc is not installed" >&2; exit 77; }
/usr/bin/python3 -c "import fontTools" 2>/dev/null || { echo "skipped: no python3-fonttools" >&2; exit 77; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$source_dir/pc/bios/text_font/make_text_font.py" --output "$work" || exit 1
for header in text_font_8x16.h; do
  cmp "$work/$header" "$source_dir/pc/bios/text_font/$header" ||
    { echo "FAIL: pc/bios/text_font/$header is not what make_text_font.py makes of $font" >&2; exit 1; }
done
[ -f /usr/share/fonts/pc/Px_IBM_CGA.ttf ] || { echo "skipped: fonts-pc has no Px_IBM_CGA.ttf" >&2; exit 77; }
/usr/bin/python3 "$source_dir/pc/bios/make_rom_font.py" --output "$work" || exit 1
cmp "$work/font8x8_upper.h" "$source_dir/pc/bios/font8x8_upper.h" ||
  { echo "FAIL: pc/bios/font8x8_upper.h is not what make_rom_font.py makes of Px_IBM_CGA.ttf" >&2; exit 1; }
echo "the stored fonts are the converted fonts-pc fonts"
