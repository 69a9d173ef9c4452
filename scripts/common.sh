# Sourced by the scripts: the repository root and the number of build jobs.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${TALUVESTA_JOBS:-$(nproc)}"
cd "$root"
