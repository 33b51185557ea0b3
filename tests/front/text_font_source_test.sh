#!/bin/sh
# The stored text font is what pc/bios/text_font/make_text_font.py makes of the
# installed fonts-pc font: the headers are rebuilt into a scratch folder and
# compared. Skipped (77) where fonts-pc or python3-fonttools is missing.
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
echo "the stored text font is the converted fonts-pc font"
