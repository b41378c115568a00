# The Debian package a seller installs: the desktop program and the command line in /usr/bin,
# the menu entry and icon, and in /usr/share/tovrel the help pages and the Qt translations the
# window loads. scripts/package builds it; `cpack` in a configured build folder does the same.
# The libraries it needs are read off the binaries (dpkg-shlibdeps, from dpkg-dev).

include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tovrel")
set(CPACK_PACKAGE_CONTACT "Tovrel maintainers <tovrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "copies Taobao and Tmall item listings into a data package for the listing tool")
set(CPACK_PACKAGE_DESCRIPTION
    "Tovrel lists the items of a shop, a shop category or single item pages and copies each \
item's title, category, price, stock, properties, SKUs, descriptions and pictures into a CSV \
file in the import format of the marketplace's listing tool, with a folder of pictures. \
It has a desktop program (tovrel) and a command line (tovrel-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build folder; the installed programs are a tenth of the size.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/tovrel")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries do not link but load at run time: the window's platform plugin on a desktop
# (the offscreen one comes with Qt's GUI library) and the authorities that check HTTPS.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ca-certificates")

include(CPack)
