#!/usr/bin/env bash
# Writes the folder an update server serves at /~pgn.com/soft/updata/, signed with your key.
#
#   scripts/publish-update.sh --make-key SECRETKEYFILE
#       makes a new Ed25519 key pair: the secret key goes to SECRETKEYFILE (readable by you
#       only; keep it off the server), the line for update.ini ("public_key=...") is printed.
#   scripts/publish-update.sh VERSION FILE... --key SECRETKEYFILE --out DIR
#       copies each FILE into DIR under its name and writes version.dat (VERSION), list.txt
#       ("version=VERSION", then one line each: name, TAB, size in bytes, TAB, SHA-256 of the
#       file) and list.txt.sig (the signature of list.txt, so of the version and the sizes too).
#       A FILE is either a path relative to the program folder, which is also its name there,
#       or NAME=PATH to publish PATH under NAME (update.ex_=build/dist/update delivers a new
#       updater).
set -euo pipefail

usage() {
  sed -n '4,13p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
fail() { echo "publish-update: $*" >&2; exit 1; }

command -v openssl >/dev/null || fail "openssl is needed"

if [ "${1:-}" = "--make-key" ]; then
  [ $# -eq 2 ] || usage
  [ -e "$2" ] && fail "$2 exists already; not overwritten"
  (umask 077 && openssl genpkey -algorithm ed25519 -out "$2")
  echo "public_key=$(openssl pkey -in "$2" -pubout -outform DER | tail -c 32 | base64 -w0)"
  exit 0
fi

version=""; key=""; out=""; files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --key) [ $# -ge 2 ] || usage; key=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || usage; out=$2; shift 2 ;;
    -*) usage ;;
    *) if [ -z "$version" ]; then version=$1; else files+=("$1"); fi; shift ;;
  esac
done
[ -n "$version" ] && [ -n "$key" ] && [ -n "$out" ] && [ ${#files[@]} -gt 0 ] || usage
[[ "$version" =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "the version must be a decimal number such as 1.05"
[ -r "$key" ] || fail "cannot read the key $key"

mkdir -p "$out"
list=$(mktemp)
trap 'rm -f "$list"' EXIT
for item in "${files[@]}"; do
  if [[ "$item" == *=* ]]; then name=${item%%=*}; path=${item#*=}; else name=$item; path=$item; fi
  # Names stay inside the program folder: the updater refuses any other.
  case "/$name/" in
    //*|*/../*|*/./*|*//*) fail "$name: names are relative paths without . or .. parts" ;;
  esac
  [[ "$name" == *$'\t'* || "$name" == *$'\n'* || "$name" == *$'\r'* ]] && fail "$name: no TAB or line end in names"
  [ -f "$path" ] || fail "$path is not a file"
  mkdir -p "$out/$(dirname "$name")"
  cp -- "$path" "$out/$name"
  printf '%s\t%s\t%s\r\n' "$name" "$(stat -c %s -- "$path")" \
    "$(sha256sum < "$path" | cut -d' ' -f1)" >> "$list"
done
{ printf 'version=%s\r\n' "$version"; cat -- "$list"; } > "$out/list.txt"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$out/list.txt" | base64 -w0 > "$out/list.txt.sig"
echo >> "$out/list.txt.sig"
# Last, so that an updater asking in the meantime finds no newer version to look for.
printf '%s\r\n' "$version" > "$out/version.dat"
echo "published version $version with ${#files[@]} file(s) in $out"
