#!/usr/bin/env bash
# Installs what is missing, builds ZHILMER and starts it on the user's display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/zhilmer"
