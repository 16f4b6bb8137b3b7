# The Debian 12 packages Ondix needs, by what they are for, and the function
# that installs the missing ones. Sourced by the other scripts.

# Building and running the program; help2man makes the man pages; lupdate and
# lrelease with their CMake support (qt6-l10n-tools, qt6-tools-dev) build the
# English translation into the programs; qt6-svg-dev the SVG of the results
# window's plot. The Debian package (`cpack -G DEB`) computes its library
# dependencies with dpkg-shlibdeps (dpkg-dev), which needs `file`.
build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins
                fonts-dejavu-core qt6-translations-l10n help2man qt6-tools-dev qt6-l10n-tools
                qt6-svg-dev dpkg-dev file)
# The test suite and the benchmarks; the checks of the desktop metadata (with
# the setup files' MIME type), the icon and the package (lintian); the locales
# the suite is run in besides the machine's own.
test_packages=(libgtest-dev googletest libbenchmark-dev appstream desktop-file-utils
               shared-mime-info librsvg2-bin lintian locales)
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

# Makes the given locales (ru_RU.UTF-8 ...) available, generating those the
# system lacks; needs the locales package.
ensure_locales() {
  local missing=() l
  for l in "$@"; do
    locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || missing+=("$l")
  done
  ((${#missing[@]})) || return 0
  for l in "${missing[@]}"; do
    grep -q "^$l UTF-8\$" /etc/locale.gen 2>/dev/null || echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen
}
