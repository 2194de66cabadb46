#!/usr/bin/env bash
# Builds Google Benchmark for the Windows cross build, from Debian's source package of the
# version the Linux build uses, into build/windows-benchmark. The Windows benchmarks then build
# with
#   cmake --preset windows -DTROVANE_BUILD_BENCH=ON \
#     -Dbenchmark_DIR="$PWD/build/windows-benchmark/lib/cmake/benchmark"
# and bench/side-by-side.sh runs them under wine beside the Linux ones.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$PWD/build/windows-benchmark
if [ -f "$prefix/lib/cmake/benchmark/benchmarkConfig.cmake" ]; then
  echo "$prefix is built"
  exit 0
fi

# A private source list beside the build: the machine's apt configuration stays as it is.
work=$PWD/build/windows-benchmark-src
mkdir -p "$work/lists/partial"
codename=$(sed -n "s/^VERSION_CODENAME=//p" /etc/os-release)
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
  "http://deb.debian.org/debian $codename main" >"$work/sources.list"
apt=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$work/lists")
apt-get "${apt[@]}" -qq update
(cd "$work" && apt-get "${apt[@]}" -qq source --download-only benchmark)
tar -xzf "$work"/benchmark_*.orig.tar.gz -C "$work"
source_dir=$(find "$work" -maxdepth 1 -type d -name 'benchmark-*' | head -n 1)

cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBENCHMARK_ENABLE_TESTING=OFF \
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF
cmake --build "$work/build"
cmake --install "$work/build"
