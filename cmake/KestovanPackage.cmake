# The Debian package, built by CPack (`make deb`): whatever `cmake --install`
# puts under the prefix, packed for /usr, with the dependencies that
# dpkg-shlibdeps (dpkg-dev) reads from the libraries the program links.

# The files Debian asks of every package: the copyright in machine-readable
# form and the changelog, compressed without a time stamp so that two builds
# of the same source give the same file.
set(KESTOVAN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kestovan)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in changelog @ONLY)
add_custom_command(OUTPUT changelog.gz
    COMMAND gzip -9nc changelog > changelog.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
add_custom_target(kestovan_changelog ALL DEPENDS changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${KESTOVAN_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestovan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brezzik Software & Hardware")
set(CPACK_PACKAGE_CONTACT "Brezzik Software & Hardware <autor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse benchmark: report rate, path and resolution")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestovan measures what a mouse delivers: the rate of its reports in Hz,\n"
    "the continuity of its path on the screen and its resolution in DPI, from\n"
    "the pointer's events and from the device's own reports.\n"
    "\n"
    "It is for anyone checking a mouse: gamers, reviewers, people hunting a\n"
    "bad USB port or cable.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/kestovan/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform is a plugin the program loads, not a library it
# links, so dpkg-shlibdeps cannot see it: without it a Wayland session
# would measure XWayland's replay of its events instead of its own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-wayland)
# The form asks for the Tahoma face and Arial's metrics; without these it
# falls back to other faces and still works. Qt's own texts in Polish come
# from qt6-translations-l10n; without it they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-liberation2, qt6-translations-l10n")
# The read-only udev rule, which is not active unless copied, sets its ACL
# with setfacl.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS acl)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships programs without their debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/strip_notes.cmake)
include(CPack)
