#!/usr/bin/env bash
# Makes the demo market's sound clips with sox (installed by scripts/setup). The clips are committed; run
# this again after changing a recipe. Mono, 22050 Hz, 16-bit WAV, short and quiet.
set -euo pipefail
cd "$(dirname "$0")"
out() { sox -n -r 22050 -c 1 -b 16 "$1.wav" "${@:2}"; }

out click     synth 0.06 sine 1400 fade q 0.005 0.06 0.04 gain -8
out buttons   synth 0.08 sine 900:1200 fade q 0.005 0.08 0.05 gain -8
out coins     synth 0.09 sine 1760 synth 0.09 sine mix 2350 fade q 0.003 0.09 0.06 pad 0 0.02 repeat 1 gain -10
out grab      synth 0.1 square 220:330 gain -14 lowpass 2000 fade q 0.005 0.1 0.06
out fill      synth 0.07 triangle 660 fade q 0.004 0.07 0.04 gain -10
out open      synth 0.7 sine 440:880 synth 0.7 sine mix 660:1320 fade q 0.02 0.7 0.3 gain -10
out cashier   synth 0.4 sine 1320 synth 0.4 sine mix 1980 fade q 0.002 0.4 0.35 gain -9
out cleaning  synth 1.0 pinknoise gain -18 lowpass 1200 tremolo 6 60 fade q 0.05 1.0 0.05
out expansion synth 0.5 sine 523:1046 fade q 0.01 0.5 0.2 gain -9
out upgrade   synth 0.35 square 392:784 gain -14 lowpass 2500 fade q 0.01 0.35 0.15
