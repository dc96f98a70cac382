# Sourced by the window tests: where the game's 4:3 picture lies in a window of
# $width x $height pixels (between bars on the longer sides), and the window pixel
# under the middle of a screen pixel (x of 640, y of 350).
placePicture() {
    if [ $((width * 3)) -gt $((height * 4)) ]; then
        pictureW=$((height * 4 / 3)) pictureH=$height
    else
        pictureW=$width pictureH=$((width * 3 / 4))
    fi
    pictureX=$(((width - pictureW) / 2)) pictureY=$(((height - pictureH) / 2))
}
pixelX() { echo $((pictureX + (2 * $1 + 1) * pictureW / 1280)); }
pixelY() { echo $((pictureY + (2 * $1 + 1) * pictureH / 700)); }
