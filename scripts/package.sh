#!/usr/bin/env bash
# Build the Debian package of kinelab from debian/, as a school or a distribution rebuilds it:
# the source tree is copied into OUT/kinelab-VERSION (what git tracks and does not ignore, with
# the changes not yet committed; outside git the whole tree but its build folders), and
# dpkg-buildpackage -us -uc -b builds it there; the packages land in OUT (build-package/ unless
# --out says otherwise) and the path of the .deb is printed.
# File dates and the man pages' date come from SOURCE_DATE_EPOCH, which is the last commit's
# time unless it is set (outside git, dpkg-buildpackage takes the changelog's date): two builds
# of the same tree, wherever they run, give the same bytes.
#
#   scripts/package.sh [--out DIR]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-package"
while [ $# -gt 0 ]; do
  case "$1" in
    --out)
      out=${2:?package.sh: --out needs a folder}
      shift 2
      ;;
    --out=*)
      out=${1#--out=}
      shift
      ;;
    *)
      echo "usage: scripts/package.sh [--out DIR]" >&2
      exit 2
      ;;
  esac
done

# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
kinelab_ensure_packages "${KINELAB_PACKAGES[@]}" "${KINELAB_DEB_PACKAGES[@]}" >&2

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
mkdir -p "$out"
out=$(cd "$out" && pwd)
source_copy="$out/kinelab-$version"
rm -rf "$source_copy"
mkdir -p "$source_copy"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [ -e "$root/$file" ] && printf '%s\0' "$file"
    done | tar -C "$root" --null -T - -cf - | tar -C "$source_copy" -xf -
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
  fi
else
  tar -C "$root" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$source_copy" -xf -
fi

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc 2>/dev/null || echo 2)}
if ! (cd "$source_copy" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "package.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
ls "$out/kinelab_${version}_$arch.deb"
