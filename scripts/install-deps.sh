#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when they are missing.
# clang, its runtime (sanitizers, libFuzzer) and llvm (llvm-symbolizer, for the sanitizers'
# reports) serve the second build tree of `make test`; g++ builds the first and every real-mode
# image.
set -euo pipefail
packages=(g++ make cmake binutils pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev tmux libunicorn-dev clang libclang-rt-dev llvm)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "missing Debian packages: ${missing[*]}" >&2
    echo "install them as root (apt-get install ${missing[*]}), then run make again" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
