#!/usr/bin/env bash
# The layers hold by check, not by habit: every #include of the libraries' sources is one that
# docs/layers.txt allows (a folder includes only its own and the folders its line names; an
# outside library's or a backend's header only where its line says), the table of layers in
# docs/architecture.md names for each folder the folders of the list, and every path the
# document names in backticks exists in the tree.
#
#   tests/tools/layers_test.sh SOURCE_DIR
# The backticks in the patterns are the document's, not the shell's:
# shellcheck disable=SC2016
set -uo pipefail

root=${1:?usage: layers_test.sh SOURCE_DIR}
list="$root/docs/layers.txt"
document="$root/docs/architecture.md"
failures=0
fail() {
  echo "layers: $*" >&2
  failures=$((failures + 1))
}

declare -A allowed  # folder -> the folders it may include, blank-separated
declare -A places   # header prefix -> the places that may include it
while IFS= read -r line; do
  line=${line%%#*}
  [ -n "${line// /}" ] || continue
  key=${line%%:*}
  value=${line#*:}
  value=$(xargs <<<"$value")
  case "$key" in
    \<* | \"*) places[$key]=$value ;;
    *) allowed[$key]=$value ;;
  esac
done <"$list"
[ "${#allowed[@]}" -gt 0 ] || fail "no layers read from $list"

# in_places FILE PLACES: whether the file is one of the places or lies in one of the folders.
in_places() {
  local place
  for place in $2; do
    if [[ "$place" == */ ]]; then
      [[ "$1" == "$place"* ]] && return 0
    else
      [ "$1" = "$place" ] && return 0
    fi
  done
  return 1
}

# The includes, folder by folder.
for folder in "${!allowed[@]}"; do
  while IFS= read -r -d '' path; do
    file=${path#"$root"/}
    while IFS= read -r include; do
      header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*//' <<<"$include")
      for prefix in "${!places[@]}"; do
        if [[ "$header" == "$prefix"* ]] && ! in_places "$file" "${places[$prefix]}"; then
          fail "$file includes $header, which only ${places[$prefix]} may include"
        fi
      done
      [[ "$header" == \"*/* ]] || continue
      target=${header#\"}
      target=${target%%/*}
      [ "$target" = "$folder" ] && continue
      [ -n "${allowed[$target]+set}" ] || continue  # not a library folder (a generated file)
      if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
        fail "$file includes $header: $folder may include ${allowed[$folder]:-no other folder}"
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$path")
  done < <(find "$root/$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done

# The document's table: "| `folder/` | what lives there | folders, then notes after a ; |".
declare -A tabled
while IFS= read -r row; do
  folder=$(sed -E 's/^\| `([a-z]+)\/` \|.*/\1/' <<<"$row")
  uses=$(sed -E 's/.*\| ([^|]*) \|[[:space:]]*$/\1/' <<<"$row")
  uses=${uses%%;*}
  uses=$(tr -d '`,' <<<"$uses" | xargs)
  [ "$uses" = "no other folder" ] && uses=
  tabled[$folder]=1
  [ -n "${allowed[$folder]+set}" ] || { fail "the table names $folder/, which docs/layers.txt does not"; continue; }
  want=$(tr ' ' '\n' <<<"${allowed[$folder]}" | sort | xargs)
  have=$(tr ' ' '\n' <<<"$uses" | sort | xargs)
  [ "$want" = "$have" ] || fail "the table says $folder/ may use '$uses', docs/layers.txt '${allowed[$folder]}'"
done < <(grep -E '^\| `[a-z]+/` \|' "$document")
for folder in "${!allowed[@]}"; do
  [ -n "${tabled[$folder]+set}" ] || fail "the table of $document has no row for $folder/"
done

# Every path the document names: a token in backticks with a slash or a file extension is a
# file or folder of the tree, named from the root or from a folder below it.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t tracked < <(git -C "$root" ls-files --cached --others --exclude-standard)
else
  mapfile -t tracked < <(cd "$root" && find . -path ./build\* -prune -o -type f -print | sed 's|^\./||')
fi
while IFS= read -r token; do
  name=${token%/}
  found=
  for path in "${tracked[@]}"; do
    if [ "$path" = "$name" ] || [[ "$path" == "$name"/* || "$path" == */"$name" || "$path" == */"$name"/* ]] ||
      [[ "$path" == "$name".* || "$path" == */"$name".* ]]; then
      found=1
      break
    fi
  done
  [ -n "$found" ] || fail "$document names \`$token\`, which is not in the tree"
done < <(grep -oE '`[^` ]+`' "$document" | tr -d '`' | grep -E '/|\.(h|cpp|sh|mjs|keys|cmake|txt|md)$' |
  grep -vE '^(--|-D)|^https?:|[*<>=]' | sort -u)

if [ "$failures" -gt 0 ]; then
  echo "layers: $failures problems" >&2
  exit 1
fi
echo "layers: every include is allowed, the table agrees and every named path exists"
