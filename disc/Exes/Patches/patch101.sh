#!/bin/sh
# Sample disc update for Thunderkeel 1.01: changes nothing.
echo "Thunderkeel update 1.01 (QRAX sample disc): no full game found, nothing was changed."
