# Sourced: packages GROUP... prints the Debian packages of those groups of
# packages.txt beside this file, one a line, each once, in the list's order.
packages() {
    awk -v groups=" $* " '
        /^[ \t]*(#|$)/ { next }
        {
            group = $1; sub(/:$/, "", group)
            if (index(groups, " " group " ") == 0) next
            for (i = 2; i <= NF; i++) if (!seen[$i]++) print $i
        }' "${BASH_SOURCE[0]%/*}/packages.txt"
}
