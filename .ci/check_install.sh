#!/usr/bin/env bash
# Checks what a user installs: the Debian package made from the release
# build holds the three programs, their manual pages and the documentation,
# the pages read without a warning and name the folder the documentation is
# installed in, and its dxf2dat converts the example drawing exactly; an
# install under another prefix names that prefix in its pages.
#
#   .ci/check_install.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check_install.sh BUILD_FOLDER}

(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null 2>&1)
package=$(ls "$build"/*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$package" "$scratch/root"
docs=usr/share/doc/dxf2dat
for file in usr/bin/dxf2dat usr/bin/dxfprep usr/bin/dat2svg \
            usr/share/man/man1/dxf2dat.1 usr/share/man/man1/dxfprep.1 \
            usr/share/man/man1/dat2svg.1 $docs/README.md \
            $docs/examples/bracket.dxf $docs/doc/dat-format.md \
            $docs/doc/ordering.md $docs/doc/curves.md \
            $docs/doc/output-rule.md $docs/doc/pictures/bracket.png; do
  [ -e "$scratch/root/$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done

# The pages as they are installed: made from man/ with the folder filled in.
pages=("$scratch"/root/usr/share/man/man1/*.1)
[ ${#pages[@]} -eq "$(ls man/*.1 | wc -l)" ] ||
  { echo "the package holds ${#pages[@]} manual pages, man/ more" >&2; exit 1; }
for page in "${pages[@]}"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$(basename "$page"): $warnings" >&2
    exit 1
  fi
  if grep -n '@[A-Z_]*@' "$page" >&2; then
    echo "$(basename "$page"): a placeholder is left in the installed page" >&2
    exit 1
  fi
done
names_docs() {  # names_docs PAGE FOLDER: the rendered page names FOLDER
  LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$1" 2>/dev/null |
    grep -qF "$2/examples/bracket.dxf"
}
names_docs "$scratch/root/usr/share/man/man1/dxf2dat.1" "/$docs" ||
  { echo "dxf2dat.1 of the package does not name /$docs" >&2; exit 1; }
echo "manual pages: ${#pages[@]} read without warnings and name /$docs"

mkdir "$scratch/run"
cp "$scratch/root/$docs/examples/bracket.dxf" "$scratch/run/"
(cd "$scratch/run" && printf 'bracket\nbracket\n' |
   "$scratch/root/usr/bin/dxf2dat" >/dev/null)
cmp "$scratch/run/bracket.dat" tests/golden/example-drawing/expected/bracket.dat
echo "package: $(basename "$package") installs and converts the example drawing"

cmake --install "$build" --prefix "$scratch/local" >/dev/null
names_docs "$scratch/local/share/man/man1/dxf2dat.1" \
  "$scratch/local/share/doc/dxf2dat" ||
  { echo "dxf2dat.1 installed under $scratch/local names another folder" >&2; exit 1; }
[ -e "$scratch/local/share/doc/dxf2dat/examples/bracket.dxf" ] ||
  { echo "an install under $scratch/local lacks the example drawing" >&2; exit 1; }
echo "install --prefix: the pages name the documentation where it went"
