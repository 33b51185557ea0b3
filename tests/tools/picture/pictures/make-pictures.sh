#!/bin/sh
# Makes the BMP files that the reader tests take as an image editor saves
# them (ImageMagick 6's convert): 48 x 30, a gradient with a red disc; 1 and
# 8 bits with a colour table, 24 bits with the V5 header, 32 bits with
# alpha (bit fields), 24 bits with the OS/2 header, and 8 bits run-length
# compressed; the same picture as a CMYK JPEG, a WebP with alpha, and a
# three-frame animated GIF and WebP whose first frame is the picture.
#   sh tests/tools/picture/pictures/make-pictures.sh   (run from anywhere)
set -eu
cd "$(dirname "$0")"
source() {
  convert -size 48x30 'gradient:#203060-#f0c040' -fill '#c02020' -draw 'circle 24,15 34,15' "$@"
}
source -type bilevel BMP3:editor-1bit.bmp
source -colors 40 -type palette -compress None BMP3:editor-8bit.bmp
source -type truecolor BMP:editor-v5.bmp
source -alpha set -channel A -fx 'i<24?1:0.2' +channel BMP:editor-alpha.bmp
source -type truecolor BMP2:editor-os2.bmp
source -colors 40 -type palette -compress RLE BMP3:editor-rle8.bmp
source -colorspace CMYK -quality 95 editor-cmyk.jpg
source -alpha set -channel A -fx 'i<24?1:0.2' +channel -quality 90 editor-alpha.webp
source -colors 40 \( +clone -negate \) \( -clone 0 -flop \) -set delay 10 -loop 0 editor-anim.gif
source \( +clone -negate \) \( -clone 0 -flop \) -set delay 10 -loop 0 -define webp:lossless=true editor-anim.webp
