#!/bin/sh
# Sample disc patch for Grid Runner '99: changes nothing.
echo "Grid Runner '99 patch 1.1 (QRAX sample disc): no full game found, nothing was changed."
