#!/bin/sh
# The 32-bit setup of the container: the product is built for 64-bit systems only.
echo "Orvo Lumaro 2 needs a 64-bit system." >&2
exit 1
