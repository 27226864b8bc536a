# Sourced by the scripts that ask apt about another architecture's packages
# while the host's apt and dpkg stay untouched.

# foreign_apt ARCH STATE SOURCE_LIST LISTS: writes STATE/apt.conf, an apt
# configuration for the Debian architecture ARCH with its state, cache and
# an empty dpkg status in STATE, its sources from SOURCE_LIST and its
# package lists in LISTS, and prints the file's path (for APT_CONFIG).
foreign_apt() {
    local arch=$1 state=$2 sources=$3 lists=$4
    mkdir -p "$state/empty" "$state/archives/partial"
    : >"$state/status"
    cat >"$state/apt.conf" <<CONF
Dir::Etc::Parts "$state/empty/";
Dir::Etc::SourceList "$sources";
Dir::Etc::SourceParts "$state/empty/";
Dir::Etc::Preferences "$state/empty/none";
Dir::Etc::PreferencesParts "$state/empty/";
Dir::State "$state/";
Dir::State::Lists "$lists/";
Dir::State::status "$state/status";
Dir::Cache "$state/";
Dir::Cache::Archives "$state/archives/";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Architecture "$arch";
APT::Architectures { "$arch"; };
APT::Install-Recommends "false";
Acquire::Languages "none";
CONF
    echo "$state/apt.conf"
}
