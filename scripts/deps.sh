# Sourced by run.sh and test.sh: installs the Debian packages the build needs.
VESTORIN_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache clang-format
    qt6-base-dev qt6-svg-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    python3-dbf python3-dbfread
    fonts-dejavu-core
    # The address list is drawn in Arial, which Debian supplies as its metric
    # twin Liberation Sans; its tests read the PDF back with poppler's tools.
    fonts-liberation2 poppler-utils
    # A test prints to a private CUPS server whose queue writes PDF files.
    cups-daemon cups-client cups-filters
    # The manual is packed at build time with Python's email package; a test
    # checks the desktop entry.
    python3 desktop-file-utils
)

# The fuzz targets' compiler and libFuzzer (./test.sh --fuzz).
VESTORIN_FUZZ_PACKAGES=(clang libclang-rt-dev)

vestorin_install_missing() {
    local missing=()
    for pkg in "${VESTORIN_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

vestorin_jobs() { nproc 2>/dev/null || echo 2; }

# Repeated builds of the same sources (several trees, several checkouts) are compiled once.
vestorin_launcher() { command -v ccache >/dev/null && echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; }
