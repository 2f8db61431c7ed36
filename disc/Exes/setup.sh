#!/bin/sh
# Sample disc installer: says what it would install, and installs nothing.
echo "QRAX sample disc: $(basename "$0") started in $(pwd). A real disc's installer would run here; nothing was installed."
