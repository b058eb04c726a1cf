# Sourced by the build scripts: the compiler cache they share, outside the clone, so that a later
# run on the same machine, from this clone or another, compiles only what changed. Paths under the
# clone are hashed relative to it. The precompiled Qt headers need the two sloppinesses.
export CCACHE_DIR="${NUMEMO_CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/numemo-ccache}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
ccache_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
