#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# makevideos.sh FFMPEG DIR: makes the sample disc's videos in DIR (the disc's
# Database/Video folder), every picture and sound drawn by ffmpeg's own test
# sources: AVI files with Motion-JPEG pictures and 16-bit PCM sound, a few
# seconds each, at most 320x240. Each video sounds one steady tone of its own
# pitch at half of full scale (the sound tests tell the video from the music
# by it).
#
# Three are in the formats of the period's discs instead: a Cinepak AVI with
# IMA ADPCM sound, a QuickTime movie with Sorenson Video 1 pictures and 8-bit
# PCM sound, and an MPEG-1 system stream.
#
# The last file, damaged.avi, is broken on purpose: a real video whose first
# sector (the RIFF and AVI headers) reads as zeros, as from a scratched disc.
# The player refuses it ("Could not determine type of stream."), so the
# sample disc shows the video error path.
set -euo pipefail
ffmpeg=$1
dir=$2
mkdir -p "$dir"

font="DejaVu Sans"

# video FILE SECONDS(whole) SIZE TONE_HZ BACKGROUND TITLE KIND [CODEC OPTIONS...]
# Motion-JPEG with 16-bit PCM at 15 pictures a second unless CODEC OPTIONS
# say otherwise.
video() {
  local file=$1 seconds=$2 size=$3 tone=$4 background=$5 title=$6 kind=$7
  shift 7
  local codec=("$@")
  [ ${#codec[@]} -gt 0 ] || codec=(-r 15 -c:v mjpeg -q:v 6 -pix_fmt yuvj420p -c:a pcm_s16le)
  local w=${size%x*}
  local big=$((w / 11)) small=$((w / 22))
  local text="drawtext=font=${font}:text='${title}':fontsize=${big}:fontcolor=white"
  text+=":borderw=2:bordercolor=black:x=(w-tw)/2:y=h/2-th"
  text+=",drawtext=font=${font}:text='${kind}':fontsize=${small}:fontcolor=0xffe060"
  text+=":borderw=1:bordercolor=black:x=(w-tw)/2:y=h/2+${small}"
  text+=",drawtext=font=${font}:text='%{pts\\:hms}':fontsize=${small}:fontcolor=white"
  text+=":x=8:y=h-th-8"
  # ffmpeg's sine source plays at an eighth of full scale.
  "$ffmpeg" -v error -y \
    -f lavfi -i "${background},scale=${size},setsar=1,${text}" \
    -f lavfi -i "sine=frequency=${tone}:sample_rate=22050:duration=${seconds}" \
    -af "volume=4,afade=in:d=0.1,afade=out:st=$((seconds - 1)).8:d=0.2" \
    -t "$seconds" "${codec[@]}" -ac 1 "$dir/$file"
}

# backdrop SIZE SECONDS TYPE COLOURS...: ffmpeg's moving colour gradients.
backdrop() {
  local size=$1 seconds=$2 type=$3
  shift 3
  local colours="" i=0
  for c in "$@"; do
    colours+=":c$i=$c"
    i=$((i + 1))
  done
  echo "gradients=s=$size:d=$seconds:r=15:type=$type:n=$#${colours}:speed=0.03:seed=7"
}

# Feature movies (the page's play control), interviews and AV movies, by the
# names the feature files give.
video thunderkeel.avi 5 320x240 523 "$(backdrop 320x240 5 linear 0x102a50 0x40a0c0)" "THUNDERKEEL" "feature movie"
video frenzy.avi 4 320x240 587 "$(backdrop 320x240 4 linear 0x502010 0xe0a020)" "3-BALL FRENZY" "feature movie"
video ubermovie.avi 5 320x240 659 "$(backdrop 320x240 5 linear 0x103010 0x90d040)" "ÜBER KART MAYHEM" "feature movie"
video neondrift.avi 5 320x240 698 "$(backdrop 320x240 5 linear 0x300840 0xf040a0)" "NEON DRIFT 2" "feature movie"
video caferacer.avi 4 240x180 784 "$(backdrop 240x180 4 linear 0x402008 0xd09060)" "CAFÉ RACER TYCOON" "preview movie" \
  -r 15 -c:v cinepak -c:a adpcm_ima_wav
video uberkart_talk.avi 5 240x180 440 "$(backdrop 240x180 5 radial 0x60c060 0x102010)" "ÜBER KART" "interview"
video lindqvist_talk.avi 6 240x180 494 "$(backdrop 240x180 6 radial 0x6090e0 0x101830)" "SØREN LINDQVIST" "interview"
video neondrift_talk.avi 5 240x180 370 "$(backdrop 240x180 5 radial 0xe060c0 0x301028)" "NEON DRIFT 2" "interview"
video chateau.avi 6 320x240 1000 "$(backdrop 320x240 6 spiral 0x200818 0x804060 0x181008)" "CHÂTEAU NOIR" "trailer"
video lindqvist_studio.avi 5 320x240 880 "$(backdrop 320x240 5 spiral 0x102030 0x4080a0 0x203040)" "THE STUDIO" "AV movie"
video neondrift_intro.avi 6 320x240 1175 "$(backdrop 320x240 6 spiral 0x300840 0x20c0e0 0x601060)" "NEON DRIFT 2" "intro movie"
video mechfoundry.mov 5 320x240 740 "$(backdrop 320x240 5 linear 0x283018 0xb09050)" "MECH FOUNDRY" "preview movie" \
  -r 15 -c:v svq1 -c:a pcm_u8
video bogwater_talk.mpg 5 240x176 415 "$(backdrop 240x176 5 radial 0x80c070 0x102818)" "BOGWATER BANDITS" "interview" \
  -r 25 -c:v mpeg1video -q:v 4 -c:a mp2 -b:a 64k -ar 44100 -f mpeg
video arcade.avi 6 320x240 1319 "$(backdrop 320x240 6 spiral 0x000000 0x20ff80 0x001008)" "HALL OF FAME" "AV movie"

# The broken one, made whole first, then its first sector wiped.
video damaged.part.avi 2 160x120 300 "$(backdrop 160x120 2 linear 0x400000 0x800000)" "DAMAGED" "broken"
dd if=/dev/zero of="$dir/damaged.part.avi" bs=512 count=1 conv=notrunc status=none
mv "$dir/damaged.part.avi" "$dir/damaged.avi"
