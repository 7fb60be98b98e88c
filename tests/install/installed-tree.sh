#!/usr/bin/env bash
# An installed tree runs from anywhere with its own assets: installs BUILD_DIR under a temporary prefix, checks
# that the desktop entry, the metainfo and both icons are where desktops look and name each other, then runs the
# installed program headless from another folder, directly and through a link, and shows that it reads the
# installed assets (a broken installed content file stops it, naming that file) and that --assets comes first.
# usage: installed-tree.sh BUILD_DIR
set -u
build=$1
sourceAssets=$(cd "$(dirname "$0")/../../assets" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAILED: cmake --install"; exit 1; }

game=$prefix/games/juicebar
desktop=$prefix/share/applications/org.example.juicebar.desktop
metainfo=$prefix/share/metainfo/org.example.juicebar.metainfo.xml
png=$prefix/share/icons/hicolor/128x128/apps/juicebar.png
for f in "$game" "$prefix/share/juicebar/assets/content/fruits.json" "$prefix/share/juicebar/assets/I18n/en.txt" \
         "$desktop" "$metainfo" "$prefix/share/icons/hicolor/scalable/apps/juicebar.svg" "$png" \
         "$prefix/share/doc/juicebar/copyright"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$game" ] || fail "the installed program is not executable"
[ "$failures" = 0 ] || exit 1

# The desktop entry names the program and the icon as installed; the metainfo launches that desktop entry.
grep -qx 'Exec=juicebar' "$desktop" || fail "the desktop entry does not start juicebar"
grep -qx "Icon=$(basename "$png" .png)" "$desktop" || fail "the desktop entry's Icon is not the installed icon's name"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" \
  || fail "the metainfo's launchable is not the installed desktop entry"
# A PNG's header holds its width and height as big-endian words at bytes 16 to 23.
if [ -f "$png" ]; then
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the 128x128 icon is not a PNG"
  [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "0 0 0 128 0 0 0 128" ] \
    || fail "the bitmap icon is not 128x128"
fi

mkdir -p "$work/elsewhere" "$work/bin"
ln -s "$game" "$work/bin/juicebar"
cd "$work/elsewhere" || exit 1

# run NAME PROGRAM ARGS...: runs the program headless with a data folder of its own; output in $work/NAME.out.
run() {
  local name=$1 program=$2; shift 2
  "$program" --headless --data-dir "$work/data-$name" "$@" >"$work/$name.out" 2>&1
}

for program in "$game" "$work/bin/juicebar"; do
  name=$([ "$program" = "$game" ] && echo direct || echo link)
  if ! run "$name" "$program" --autoplay --days 1 --seed 1 --frames 20000 || ! grep -q '^day=1 ' "$work/$name.out"; then
    cat "$work/$name.out"
    fail "the installed program ($name) did not play day 1 from another folder"
  fi
done

# Its own assets, not the source tree's: a broken installed content file stops it with exit 2, naming the file.
broken=$prefix/share/juicebar/assets/content/fruits.json
echo '{' >"$broken"
rc=0
run broken "$game" --frames 10 || rc=$?
if [ "$rc" != 2 ] || ! grep -qF "$broken" "$work/broken.out"; then
  cat "$work/broken.out"
  fail "a broken installed content file did not stop the installed program naming it (exit $rc, expected 2)"
fi
# --assets still comes before the installed folder.
if ! run given "$game" --assets "$sourceAssets" --frames 10; then
  cat "$work/given.out"
  fail "--assets did not take the place of the broken installed assets"
fi

[ "$failures" = 0 ] || exit 1
echo "the installed tree ran from another folder, directly and through a link, on its own assets"
