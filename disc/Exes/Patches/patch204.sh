#!/bin/sh
# Sample disc patch for Neon Drift 2: changes nothing.
echo "Neon Drift 2 patch 2.04 (QRAX sample disc): no full game found, nothing was changed."
