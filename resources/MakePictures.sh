#!/bin/sh
# Redraws the pictures from their sources: the XPM drawings
# (pictures/src/DrawPictures.py) and, with ImageMagick, the GIF toolbar
# pictures and the multi-size icon Qor.ico. The build does not run this; it
# embeds the committed results.
set -e
cd "$(dirname "$0")/pictures"
python3 src/DrawPictures.py
for name in loadTemp saveTemp newCA saveCA loadCA fastleft left pause right fastright compile grab grabbing; do
  convert "src/$name.xpm" "$name.gif"
done
convert src/Qor16.xpm src/Qor32.xpm src/Qor48.xpm Qor.ico
