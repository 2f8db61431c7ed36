#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# periodvideos.sh FFMPEG DIR: makes one short video in each format that the
# cover discs of the 1990s carried, for the player's tests. Each is two
# seconds of ffmpeg's moving test picture at its own size with a steady
# 1000 Hz tone at half of full scale:
#   cinepak_ima.avi   AVI, Cinepak, IMA ADPCM sound          160x120
#   cinepak_u8.avi    AVI, Cinepak, 8-bit PCM sound          176x144
#   msvideo1_u8.avi   AVI, Microsoft Video 1, 8-bit PCM      160x120
#   mpeg1.mpg         MPEG-1 system stream, MPEG-1 Layer II  320x240
#   cinepak_ima.mov   QuickTime, Cinepak, IMA ADPCM (ima4)   192x144
#   svq1_u8.mov       QuickTime, Sorenson Video 1, 8-bit PCM 240x180
set -euo pipefail
ffmpeg=$1
dir=$2
mkdir -p "$dir"

# period FILE SIZE RATE CODEC OPTIONS...
period() {
  local file=$1 size=$2 rate=$3
  shift 3
  "$ffmpeg" -v error -y \
    -f lavfi -i "testsrc=size=${size}:rate=${rate}:duration=2" \
    -f lavfi -i "sine=frequency=1000:sample_rate=22050:duration=2" \
    -af "volume=4" -ac 1 -t 2 "$@" "$dir/$file.part"
  mv "$dir/$file.part" "$dir/$file"
}

period cinepak_ima.avi 160x120 15 -c:v cinepak -c:a adpcm_ima_wav -f avi
period cinepak_u8.avi 176x144 15 -c:v cinepak -c:a pcm_u8 -f avi
period msvideo1_u8.avi 160x120 15 -c:v msvideo1 -c:a pcm_u8 -f avi
period mpeg1.mpg 320x240 25 -c:v mpeg1video -q:v 4 -c:a mp2 -b:a 64k -ar 44100 -f mpeg
period cinepak_ima.mov 192x144 15 -c:v cinepak -c:a adpcm_ima_qt -f mov
period svq1_u8.mov 240x180 15 -c:v svq1 -c:a pcm_u8 -f mov
