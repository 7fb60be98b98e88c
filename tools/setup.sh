# shellcheck shell=bash
# Shared by ./play, ./test and .ci/run: make sure the Debian packages are there, then configure and build a preset.
# Sourced, not run; sets nothing but functions and the lists below.

# What the release preset (the game and its benchmarks) needs to build and run: all that ./play installs.
# librsvg2-bin's rsvg-convert draws the installed bitmap icon at build time.
# ./test and .ci/run name their own additions (GoogleTest, GoogleMock, debootstrap) when they call
# juicebar_install_packages.
JUICEBAR_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libvorbis-dev libspng-dev libbenchmark-dev librsvg2-bin
  fonts-comfortaa fonts-dejavu-core)

# What tools/package needs besides: dpkg-shlibdeps (dpkg-dev) finds the .deb's library dependencies, and the
# desktop entry and the metainfo are checked with desktop-file-validate and appstreamcli.
JUICEBAR_DEB_PACKAGES=(dpkg-dev desktop-file-utils appstream)

juicebar_say() { echo "juicebar: $*" >&2; }

# juicebar_missing_packages [PACKAGE...]: the game's packages and the given ones that are not installed.
juicebar_missing_packages() {
  local wanted=("${JUICEBAR_PACKAGES[@]}" "$@")
  # One dpkg-query for all packages keeps the check well under a tenth of a second.
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null \
    | awk '$2 == "installed" { print $1 }')
  local p
  for p in "${wanted[@]}"; do
    grep -qx "$p" <<<"$installed" || printf '%s ' "$p"
  done
}

# juicebar_become_root PROBLEM TODO LINE: sets the caller's local `sudo` to "" when this is root or to "sudo"
# when sudo can be used; when neither can be had, says PROBLEM, prints LINE to run as root (TODO is what it
# does, as in "install them") and exits 1.
juicebar_become_root() {
  local problem=$1 todo=$2 line=$3
  sudo=""
  [ "$(id -u)" = 0 ] && return 0
  # sudo may ask for a password at a terminal; without one it must work unattended.
  if command -v sudo >/dev/null 2>&1 && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
    sudo="sudo"
    return 0
  fi
  juicebar_say "$problem"
  if command -v sudo >/dev/null 2>&1; then
    juicebar_say "sudo needs a password and there is no terminal to ask at; $todo with:"
    echo "  sudo sh -c '$line'" >&2
  else
    juicebar_say "this user cannot $todo and there is no sudo; $todo as root with:"
    echo "  su -c '$line'" >&2
  fi
  juicebar_say "then run $0 again"
  exit 1
}

# juicebar_install_packages [PACKAGE...]: installs what is missing of the game's packages and the given ones,
# as root or through sudo; when neither can be had, prints the one line to run as root and exits 1.
juicebar_install_packages() {
  local missing
  missing=$(juicebar_missing_packages "$@")
  missing=${missing% }
  [ -z "$missing" ] && return 0
  local line="apt-get update && apt-get install -y $missing"
  local sudo=""
  juicebar_become_root "these Debian packages are missing: $missing" "install them" "$line"
  juicebar_say "installing missing Debian packages${sudo:+ through sudo}: $missing"
  # shellcheck disable=SC2086
  if ! { $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $missing; }; then
    juicebar_say "package installation failed (see apt's messages above); once the archive can be reached, run:"
    if [ -n "$sudo" ]; then echo "  sudo sh -c '$line'" >&2; else echo "  $line" >&2; fi
    exit 1
  fi
}

# juicebar_build PRESET: configure when the build folder has no completed configure, then build what changed.
# A configure that fails leaves no stamp, so the next run configures again and shows the same error.
juicebar_build() {
  local preset=$1 dir=build/$1
  if [ ! -f "$dir/build.ninja" ] || [ ! -f "$dir/.juicebar-configured" ]; then
    rm -f "$dir/.juicebar-configured"
    juicebar_say "configuring the $preset build in $dir"
    cmake --preset "$preset" >/dev/null || { juicebar_say "configuring the $preset build failed (see above)"; exit 1; }
    touch "$dir/.juicebar-configured"
  fi
  # A build with nothing to do says nothing; otherwise Ninja's own [done/total] line shows the progress.
  if ninja -C "$dir" -n 2>/dev/null | grep -q '^ninja: no work to do'; then
    return 0
  fi
  juicebar_say "building the $preset build in $dir with $(nproc) jobs (a first build takes minutes on few cores)"
  cmake --build --preset "$preset" || { juicebar_say "building the $preset build failed (see above)"; exit 1; }
}

# ---- The web build (./play --web, tools/web/build-deps) ----------------------------------------------------------
# The libraries are built for WebAssembly from Debian's own source packages, so the web build needs the archive's
# sources besides the toolchain: dpkg-dev unpacks them, and tclsh (tcl8.6) generates SQLite's amalgamation from its
# tree. nlohmann_json and stb_vorbis are headers taken from the installed packages; the fonts are packed into the
# page's data. rsvg-convert (librsvg2-bin) draws the page's icons from the app icon, and brotli precompresses it.
JUICEBAR_WEB_PACKAGES=(emscripten dpkg-dev tcl8.6 cmake ninja-build nlohmann-json3-dev libstb-dev
  fonts-comfortaa fonts-dejavu-core librsvg2-bin brotli)

JUICEBAR_DEB_SRC_FILE=/etc/apt/sources.list.d/juicebar-deb-src.sources

# juicebar_deb_src_entries: on stdout, a deb822 deb-src entry (main only) for each Debian archive configured with
# Types: deb or a "deb" line, taking its URIs, Suites and Signed-By; nothing when there is none. An archive is
# Debian's when it is signed by Debian's archive keyring or, with no Signed-By, when its address is a Debian one.
juicebar_deb_src_entries() {
  local etc=${JUICEBAR_APT_ETC:-/etc/apt} files=()
  [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
  local f
  for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$JUICEBAR_DEB_SRC_FILE" ] && files+=("$f")
  done
  [ ${#files[@]} -eq 0 ] && return 0
  awk '
    function debian(uri, signed) {
      if (signed != "") return signed ~ /debian-archive-keyring/
      if (uri ~ /^[a-z+]+:\/\/([^\/]*\.)?debian\.(org|net)(\/|$)/) return 1
      return uri ~ /^[a-z+]+:\/\/[^\/]+\/(.*\/)?debian(-security)?\/?$/
    }
    function emit(uris, suites, signed) {
      printf "\nTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n", uris, suites
      if (signed != "") printf "Signed-By: %s\n", signed
    }
    # A deb822 paragraph ends at a blank line or at the end of its file.
    function paragraph(   n, u, i, keep) {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no" && comps ~ /(^|[ \t])main([ \t]|$)/) {
        n = split(uris, u, /[ \t]+/); keep = ""
        for (i = 1; i <= n; i++) if (u[i] != "" && debian(u[i], signed)) keep = keep (keep == "" ? "" : " ") u[i]
        if (keep != "" && suites != "") emit(keep, suites, signed)
      }
      types = uris = suites = comps = signed = enabled = field = ""
    }
    FNR == 1 && NR != 1 { if (deb822) paragraph() }
    FNR == 1 { deb822 = FILENAME ~ /\.sources$/ }
    deb822 && /^[ \t]*$/ { paragraph(); next }
    deb822 && /^#/ { next }
    # A continuation line (a key block in Signed-By) cannot be copied on one line: such an entry is left out.
    deb822 && /^[ \t]/ { if (field == "signed-by") signed = "inline"; next }
    deb822 {
      field = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (field == "types") types = value; else if (field == "uris") uris = value
      else if (field == "suites") suites = value; else if (field == "components") comps = value
      else if (field == "signed-by") signed = value; else if (field == "enabled") enabled = value
      next
    }
    !deb822 && $1 == "deb" {
      line = $0; sub(/#.*/, "", line); signed = ""
      # [ option=value ... ] after the type: only signed-by is carried over.
      if (match(line, /\[[^]]*\]/)) {
        opts = substr(line, RSTART + 1, RLENGTH - 2); line = substr(line, 1, RSTART - 1) substr(line, RSTART + RLENGTH)
        if (match(opts, /signed-by=[^ \t]+/)) signed = substr(opts, RSTART + 10, RLENGTH - 10)
      }
      n = split(line, w, /[ \t]+/); hasmain = 0
      for (i = 4; i <= n; i++) if (w[i] == "main") hasmain = 1
      if (hasmain && debian(w[2], signed)) emit(w[2], w[3], signed)
    }
    END { if (deb822) paragraph() }
  ' "${files[@]}" | awk -v RS= -v ORS='\n\n' '!seen[$0]++'
}

# juicebar_have_deb_src: whether apt already knows the sources of Debian's packages (apt-get source works).
juicebar_have_deb_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'
}

# juicebar_add_deb_src: makes `apt-get source` work: when no deb-src entry is configured, adds one for each
# configured Debian archive (main only) in a file of our own, then updates apt's lists. Needs root, as the package
# installs do; does nothing when apt already knows the sources.
juicebar_add_deb_src() {
  juicebar_have_deb_src && return 0
  local etc=${JUICEBAR_APT_ETC:-/etc/apt} entries=""
  if ! grep -qsE '^[[:space:]]*deb-src[[:space:]]' "$etc/sources.list" "$etc"/sources.list.d/*.list \
      && ! grep -qsiE '^Types:.*deb-src' "$etc"/sources.list.d/*.sources; then
    entries=$(juicebar_deb_src_entries)
    if [ -z "$entries" ]; then
      juicebar_say "no Debian archive is configured in $etc/sources.list or $etc/sources.list.d/, so there"
      juicebar_say "are no sources to build the web version's libraries from; add a deb-src entry for your Debian"
      juicebar_say "mirror (main is enough), run apt-get update, then run $0 again"
      exit 1
    fi
  fi
  local sudo=""
  juicebar_become_root "apt has no deb-src entry, which the web build needs to fetch the libraries' Debian sources" \
    "add it" "bash -c \"cd $(pwd) && . tools/setup.sh && juicebar_add_deb_src\""
  if [ -n "$entries" ]; then
    juicebar_say "adding a deb-src entry for the configured Debian archive" \
      "to $JUICEBAR_DEB_SRC_FILE${sudo:+ through sudo}"
    if ! {
      echo "# Added by juicebar's tools/setup.sh: the sources of the Debian archive configured beside this file,"
      echo "# from which the web build makes its libraries (apt-get source). Removing this file undoes it."
      printf '%s\n' "$entries"
    } | $sudo tee "$JUICEBAR_DEB_SRC_FILE.tmp" >/dev/null \
      || ! $sudo mv "$JUICEBAR_DEB_SRC_FILE.tmp" "$JUICEBAR_DEB_SRC_FILE"
    then
      juicebar_say "could not write $JUICEBAR_DEB_SRC_FILE"
      exit 1
    fi
  fi
  juicebar_say "updating apt's lists to read the Debian sources${sudo:+ through sudo}"
  if ! $sudo apt-get update >/dev/null || ! juicebar_have_deb_src; then
    juicebar_say "apt-get update did not make the Debian sources known (see apt's messages above); check the entry in"
    juicebar_say "${entries:+$JUICEBAR_DEB_SRC_FILE}${entries:-your deb-src entries} and run $0 again"
    exit 1
  fi
}

# juicebar_web_env: the environment Debian's emscripten needs where other tools come first on the PATH.
# - It runs its JavaScript tools with the first node, and one from elsewhere (such as NodeSource's) does not look
#   in Debian's module folder for acorn and the other modules every emcc link needs: NODE_PATH gets that folder.
# - It runs on the first python3 unless EMSDK_PYTHON says otherwise; Debian's own skips the shims of a pyenv or
#   the like, which cost a third of every emcc call, and a CMake configure makes hundreds of them.
juicebar_web_env() {
  if [ -d /usr/share/nodejs ] && ! node -e 'require("acorn")' >/dev/null 2>&1; then
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  fi
  if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then
    export EMSDK_PYTHON=/usr/bin/python3
  fi
}

# juicebar_web_setup: everything the web build needs from the system: its packages and the Debian sources.
juicebar_web_setup() {
  juicebar_install_packages "${JUICEBAR_WEB_PACKAGES[@]}"
  juicebar_add_deb_src
}
