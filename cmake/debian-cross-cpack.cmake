# Read by cpack when it builds a cross-built Debian package (see cross.cmake).
# dpkg-shlibdeps finds each library the program needs in the sysroot (-l),
# takes the target's objdump from DEB_HOST_ARCH, and looks the library's
# package and symbols file up in the sysroot's own dpkg database
# (debian-sysroot.sh writes it), not the host's.
set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
set(ENV{DPKG_ADMINDIR} ${CPACK_TALVERO_SYSROOT}/.dpkg)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CPACK_TALVERO_SYSROOT}/usr/lib/${CPACK_TALVERO_MULTIARCH}
                                                ${CPACK_TALVERO_SYSROOT}/lib/${CPACK_TALVERO_MULTIARCH})
