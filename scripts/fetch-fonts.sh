#!/usr/bin/env bash
# Fetches the two TrueType fonts the editor compiles in, from npm packages pinned by version,
# checks each file against its recorded SHA-256 and copies it with its licence text into
# resources/fonts/ (not tracked by git). Does nothing for a font already in place and intact.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dest="$here/../resources/fonts"
mkdir -p "$dest"

# package@version | file inside the package | name in resources/fonts | SHA-256 of the file
fonts=(
  "@expo-google-fonts/inter@0.4.2|400Regular/Inter_400Regular.ttf|Inter-Regular.ttf|a414b48aa577ef2c62ebb135341ddeef33ee26a4f5dc9f787f93c1aab08ebb50"
  "@expo-google-fonts/martian-mono@0.4.2|400Regular/MartianMono_400Regular.ttf|MartianMono-Regular.ttf|c1c0a5a7aafa69ac1fd056d18ace6ac95b29f315d0a624ed4a23fc3d05805de2"
)

sha_of() { sha256sum "$1" | cut -d' ' -f1; }

work=""
cleanup() { if [ -n "$work" ]; then rm -rf "$work"; fi; }
trap cleanup EXIT

for row in "${fonts[@]}"; do
  IFS='|' read -r package inner name sum <<<"$row"
  target="$dest/$name"
  licence="$dest/${name%.ttf}-LICENSE.txt"
  if [ -f "$target" ] && [ -f "$licence" ] && [ "$(sha_of "$target")" = "$sum" ]; then
    continue
  fi

  if ! command -v npm >/dev/null; then
    echo "fetch-fonts: npm is missing; run scripts/install-deps.sh first" >&2
    exit 1
  fi
  [ -n "$work" ] || work=$(mktemp -d)
  pack_dir="$work/$(echo "$package" | tr '/@' '__')"
  mkdir -p "$pack_dir"
  echo "fetch-fonts: $package"
  tarball=$(cd "$pack_dir" && npm pack --silent "$package" | tail -n 1)
  tar -xzf "$pack_dir/$tarball" -C "$pack_dir" "package/$inner" package/LICENSE_FONT

  got=$(sha_of "$pack_dir/package/$inner")
  if [ "$got" != "$sum" ]; then
    echo "fetch-fonts: checksum mismatch for $package $inner" >&2
    echo "  expected $sum" >&2
    echo "  got      $got" >&2
    exit 1
  fi
  cp "$pack_dir/package/$inner" "$target.part"
  mv "$target.part" "$target"
  cp "$pack_dir/package/LICENSE_FONT" "$licence"
done
