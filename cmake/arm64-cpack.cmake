# Read by cpack when it builds the arm64 package. dpkg-shlibdeps finds each
# library the program needs in the sysroot (-l), takes aarch64 objdump from
# DEB_HOST_ARCH, and looks the library's package and symbols file up in the
# sysroot's own dpkg database (arm64-sysroot.sh writes it), not the host's.
set(ENV{DEB_HOST_ARCH} arm64)
set(ENV{DPKG_ADMINDIR} ${CPACK_TALVERO_SYSROOT}/.dpkg)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CPACK_TALVERO_SYSROOT}/usr/lib/aarch64-linux-gnu
                                                ${CPACK_TALVERO_SYSROOT}/lib/aarch64-linux-gnu)
