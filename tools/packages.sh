# The Debian 12 packages Ondix needs, by what they are for, and the function
# that installs the missing ones. Sourced by the other scripts.

# Building and running the program; help2man makes the man page of ondix-batch;
# lupdate and lrelease with their CMake support (qt6-l10n-tools, qt6-tools-dev)
# build the English translation into the programs; qt6-svg-dev the SVG of the
# results window's plot.
build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins
                fonts-dejavu-core qt6-translations-l10n help2man qt6-tools-dev qt6-l10n-tools
                qt6-svg-dev)
# The test suite and the benchmarks; the Debian package's computed dependencies
# (dpkg-dev) and the checks of the desktop metadata (with the setup files' MIME
# type) and the icon.
test_packages=(libgtest-dev googletest libbenchmark-dev dpkg-dev appstream desktop-file-utils
               shared-mime-info librsvg2-bin)
# tools/screenshot.sh: a virtual screen, a window manager, the screen grabber,
# key presses and the Russian locale.
screenshot_packages=(xvfb openbox imagemagick xdotool x11-utils locales)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      "${missing[@]}"
  fi
}
