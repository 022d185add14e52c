#!/usr/bin/env bash
# Installs what a make target needs on a Debian machine; does nothing when all is there.
#   tools/install-deps.sh [build|test|run|bench|format]...
set -euo pipefail
# The cross build; configuring always builds GoogleTest from its sources.
build=(cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix googletest ccache)
# Every test runs under Wine; windows need an X server.
wine=(wine64 xvfb)
pkgs=()
for target in "${@:-build}"; do
    case "$target" in
        build) pkgs+=("${build[@]}") ;;
        test) pkgs+=("${build[@]}" "${wine[@]}") ;;
        # The screenshot of a run without a display: xwininfo finds the window, import saves the screen.
        run) pkgs+=("${build[@]}" "${wine[@]}" x11-utils imagemagick) ;;
        bench) pkgs+=("${build[@]}" "${wine[@]}" coreutils bc) ;;
        format) pkgs+=(clang-format) ;;
        *) echo "install-deps.sh: unknown target $target" >&2; exit 2 ;;
    esac
done
# SQLite's amalgamation comes from the npm registry (tools/fetch-sqlite.sh); npm may come with Node.
case " ${pkgs[*]} " in *" cmake "*) command -v npm >/dev/null || pkgs+=(npm) ;; esac
missing=()
for p in $(printf '%s\n' "${pkgs[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
