#!/usr/bin/env bash
# Installs the Debian packages QUINTOR needs to build, run and test.
# As root it runs apt-get itself; otherwise it prints the command to run.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libncurses-dev libvterm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcups2-dev libasound2-dev
)
if [ "${1:-}" = "--test" ]; then
  # The print test runs a private CUPS scheduler; the fuzzers need clang's runtime.
  packages+=(cups cups-client clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "QUINTOR needs these Debian packages. Please run:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
