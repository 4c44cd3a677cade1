# Shared by the scripts in this folder; not to be run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs those of scripts/packages.txt that are missing.
install_packages() {
    local package missing=() sudo=()
    for package in $(sed 's/#.*//' "$root/scripts/packages.txt"); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

# configure FOLDER [CMAKE OPTION...]
configure() {
    local folder=$root/$1
    shift
    if [[ ! -f $folder/build.ninja ]] || (($#)); then
        cmake -S "$root" -B "$folder" -G Ninja "$@" >&2
    fi
}

# build FOLDER [TARGET...]
build() {
    ninja -C "$root/$1" "${@:2}" >&2
}

# run_tests FOLDER [CTEST OPTION...]
run_tests() {
    # GLib's own allocator would hide a leaked widget from LeakSanitizer.
    G_SLICE=always-malloc \
        ctest --test-dir "$root/$1" --parallel "$(nproc)" --output-on-failure --no-tests=error "${@:2}"
}
