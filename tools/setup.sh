# Shared by ./play and ./test: make sure the Debian packages are there, then configure a preset once.
# Sourced, not run; sets nothing but functions.

JUICEBAR_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libgtest-dev libbenchmark-dev
  fonts-comfortaa fonts-dejavu-core)

juicebar_missing_packages() {
  # One dpkg-query for all packages keeps the check well under a tenth of a second.
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${JUICEBAR_PACKAGES[@]}" 2>/dev/null \
    | awk '$2 == "installed" { print $1 }')
  local p
  for p in "${JUICEBAR_PACKAGES[@]}"; do
    grep -qx "$p" <<<"$installed" || printf '%s ' "$p"
  done
}

juicebar_install_packages() {
  local missing
  missing=$(juicebar_missing_packages)
  [ -z "$missing" ] && return 0
  echo "juicebar: installing missing packages: $missing" >&2
  local sudo=""
  if [ "$(id -u)" != 0 ]; then
    # sudo may ask for a password at a terminal; without one it must work unattended.
    if command -v sudo >/dev/null 2>&1 && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
      sudo="sudo"
    else
      echo "juicebar: cannot install packages as this user; run:" >&2
      echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
      exit 1
    fi
  fi
  # shellcheck disable=SC2086
  if ! { $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $missing; }; then
    echo "juicebar: package installation failed; run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
    exit 1
  fi
}

# juicebar_build PRESET: configure when the build folder is new, then build (a no-op build is quick).
juicebar_build() {
  local preset=$1
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null || exit 1
  fi
  cmake --build --preset "$preset" || exit 1
}
