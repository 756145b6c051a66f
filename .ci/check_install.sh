#!/usr/bin/env bash
# Checks what a user installs: the manual pages read without a warning, and
# the Debian package made from the release build holds the three programs
# and their pages, and its dxf2dat converts the example drawing exactly.
#
#   .ci/check_install.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check_install.sh BUILD_FOLDER}

for page in man/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings" >&2
    exit 1
  fi
done
echo "manual pages: $(ls man/*.1 | wc -l) read without warnings"

(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null 2>&1)
package=$(ls "$build"/*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$package" "$scratch/root"
for file in usr/bin/dxf2dat usr/bin/dxfprep usr/bin/dat2svg \
            usr/share/man/man1/dxf2dat.1 usr/share/man/man1/dxfprep.1 \
            usr/share/man/man1/dat2svg.1 usr/share/doc/dxf2dat/README.md \
            usr/share/doc/dxf2dat/examples/bracket.dxf; do
  [ -e "$scratch/root/$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done
mkdir "$scratch/run"
cp "$scratch/root/usr/share/doc/dxf2dat/examples/bracket.dxf" "$scratch/run/"
(cd "$scratch/run" && printf 'bracket\nbracket\n' |
   "$scratch/root/usr/bin/dxf2dat" >/dev/null)
cmp "$scratch/run/bracket.dat" tests/golden/example-drawing/expected/bracket.dat
echo "package: $(basename "$package") installs and converts the example drawing"
