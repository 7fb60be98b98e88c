# shellcheck shell=bash
# Shared by ./play, ./test and .ci/run: make sure the Debian packages are there, then configure and build a preset.
# Sourced, not run; sets nothing but functions and the list below.

# What the release preset (the game and its benchmarks) needs to build and run: all that ./play installs.
# ./test and .ci/run name their own additions (GoogleTest, GoogleMock, debootstrap) when they call
# juicebar_install_packages.
JUICEBAR_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libbenchmark-dev
  fonts-comfortaa fonts-dejavu-core)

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

# juicebar_install_packages [PACKAGE...]: installs what is missing of the game's packages and the given ones,
# as root or through sudo; when neither can be had, prints the one line to run as root and exits 1.
juicebar_install_packages() {
  local missing
  missing=$(juicebar_missing_packages "$@")
  missing=${missing% }
  [ -z "$missing" ] && return 0
  local line="apt-get update && apt-get install -y $missing"
  local sudo=""
  if [ "$(id -u)" != 0 ]; then
    # sudo may ask for a password at a terminal; without one it must work unattended.
    if command -v sudo >/dev/null 2>&1 && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
      sudo="sudo"
    else
      juicebar_say "these Debian packages are missing: $missing"
      if command -v sudo >/dev/null 2>&1; then
        juicebar_say "sudo needs a password and there is no terminal to ask at; install them with:"
        echo "  sudo sh -c '$line'" >&2
      else
        juicebar_say "this user cannot install them and there is no sudo; install them as root with:"
        echo "  su -c '$line'" >&2
      fi
      juicebar_say "then run $0 again"
      exit 1
    fi
  fi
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
