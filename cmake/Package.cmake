# The Debian package (scripts/package): tavlin_<version>_<arch>.deb installing under /usr, with the
# system parts (udev rule, autostart entry) where the system looks for them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavlin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration centre for Corvanta USB gaming peripherals")
set(CPACK_PACKAGE_DESCRIPTION
    "Finds Corvanta keyboards, mice, mouse pads and headsets, shows a page for each and keeps their profiles,
keys, macros and lighting; it lives in the tray. Without hardware it runs against its built-in device
simulator (tavlin --simulate). The command-line tool tavlinctl lists and queries the devices.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees the linked libraries only. Qt loads its plugins at run time, so their packages must
# be named: the SVG image and icon plugins (the skin's images and the program's icon are SVG) and the
# Wayland platform plugin (on a Wayland desktop the window is a native Wayland client; without the plugin
# Qt would need XWayland, and a desktop without it would get no window at all).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-wayland")
# The Simplified Chinese texts need a font with its glyphs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
# postinst gives the user at the seat access to devices already plugged in when the package is
# installed; conffiles keeps a local change to the autostart entry over upgrades.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/packaging/debian/postinst"
                                       "${PROJECT_SOURCE_DIR}/packaging/debian/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
