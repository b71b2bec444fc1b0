#!/usr/bin/env bash
# Fetch and unpack the Debian source packages of the picture libraries (zlib, libpng, giflib)
# into a folder of the build tree, for the browser build, which compiles them itself so that the
# page encodes its pictures with the same code as the programs on this machine.
#
#   scripts/debian-sources.sh DIR
#
# DIR gets zlib/, libpng/ and giflib/ (each a source tree with Debian's patches applied) and
# versions.txt. The versions are those of the -dev packages installed here when the archive
# still has them, else the newest it has. The sources come from Debian's archive through apt
# with a list of its own (a deb-src entry in DIR/apt, signed as the system's entries are); the
# system's apt configuration is not touched and no root is needed. A DIR that already holds
# the same versions is left as it is.
set -euo pipefail

dir=${1:?usage: debian-sources.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"

# The suites of this machine's release, from its own sources (bookworm, bookworm-updates, ...).
# shellcheck source=/dev/null
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ -z "$codename" ]; then
  echo "debian-sources: cannot tell this system's release" >&2
  exit 1
fi
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $codename-security main
EOF
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
  -o "APT::Get::Download-Only=true" -o "APT::Sandbox::User=$(id -un)" -qq)

# source package, the folder it goes to, and the -dev package whose version is wanted
packages=("zlib zlib zlib1g-dev" "libpng1.6 libpng libpng-dev" "giflib giflib libgif-dev")

# The version to fetch: the installed -dev package's, when the archive has it; else the newest.
version_of() {
  local source=$1 dev=$2 installed available
  installed=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)
  available=$(apt-cache "${apt_options[@]}" showsrc "$source" 2>/dev/null |
    sed -n 's/^Version: //p' | sort -u)
  if [ -n "$installed" ] && grep -qxF -- "$installed" <<<"$available"; then
    echo "$installed"
    return
  fi
  local newest=""
  while read -r v; do
    [ -n "$v" ] || continue
    if [ -z "$newest" ] || dpkg --compare-versions "$v" gt "$newest"; then newest=$v; fi
  done <<<"$available"
  echo "$newest"
}

if [ ! -f "$apt_dir/lists/updated" ] || [ -n "$(find "$apt_dir/lists/updated" -mtime +1)" ]; then
  apt-get "${apt_options[@]}" update
  touch "$apt_dir/lists/updated"
fi

wanted=""
for entry in "${packages[@]}"; do
  read -r source folder dev <<<"$entry"
  version=$(version_of "$source" "$dev")
  if [ -z "$version" ]; then
    echo "debian-sources: the archive has no source package $source" >&2
    exit 1
  fi
  wanted+="$source $version"$'\n'
done
if [ -f "$dir/versions.txt" ] && [ "$(cat "$dir/versions.txt")" = "${wanted%$'\n'}" ]; then
  exit 0
fi

while read -r source version; do
  [ -n "$source" ] || continue
  for entry in "${packages[@]}"; do
    read -r s folder dev <<<"$entry"
    [ "$s" = "$source" ] || continue
    work=$dir/download-$folder
    rm -rf "$work" "${dir:?}/$folder"
    mkdir -p "$work"
    # apt checks what it downloads against the signed index of the archive.
    (cd "$work" && apt-get "${apt_options[@]}" source "$source=$version")
    dsc=$(find "$work" -maxdepth 1 -name '*.dsc' | head -n 1)
    # dpkg-source checks the files against the .dsc and applies Debian's patches. (It says
    # that it cannot check the .dsc's signature without Debian's keyring, which apt has
    # checked already: the output is shown only when unpacking fails.)
    if ! (cd "$work" && dpkg-source -x "$dsc" "$dir/$folder" >"$work/unpack.log" 2>&1); then
      cat "$work/unpack.log" >&2
      exit 1
    fi
    rm -rf "$work"
    # dpkg-source leaves the upstream archive beside the tree it unpacked.
    rm -f "$dir/${source}_"*.orig.tar.*
    echo "debian-sources: $source $version in $dir/$folder"
  done
done <<<"$wanted"
printf '%s' "${wanted%$'\n'}" >"$dir/versions.txt"
