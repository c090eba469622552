# Installed like any desktop program: the two programs, the desktop entry
# and the icon in their freedesktop places; `cpack -G DEB` makes a Debian
# package of them whose dependencies dpkg-shlibdeps works out.
include(GNUInstallDirs)
install(TARGETS vestorin vestorin-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/vestorin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/pictures/vestorin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME vestorin)
set(CPACK_PACKAGE_VENDOR "Vestorin")
set(CPACK_PACKAGE_CONTACT "Vestorin <vestorin@vestorin.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Intercom door key databases and the ORB-31 key programmer")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps dBASE databases of intercom door keys by address, writes the default keys of marked addresses into the ORB-31 key-programming device on a serial port and verifies them, reads and clears the device, exports keys for the NBX-4 key notebook and prints address lists. Russian user interface; includes the command-line tool vestorin-cli.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The shared libraries the programs link come from dpkg-shlibdeps; what they
# load at run time does not show there: the address list is drawn in Arial
# (Liberation Sans on Debian), and Wayland sessions want Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland")
include(CPack)
