# What `cmake --install` puts where (GNUInstallDirs), and the Debian package CPack builds from it.
include(GNUInstallDirs)

# The date of this version's release in the AppStream metadata: set it anew with the version.
set(KESTRAVA_RELEASE_DATE "2026-12-18")
configure_file(${CMAKE_CURRENT_LIST_DIR}/${KESTRAVA_APP_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/generated/${KESTRAVA_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kestrava-config kestrava-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${KESTRAVA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${KESTRAVA_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/generated/${KESTRAVA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The help topics and the protocol reference pages are compiled into the program; they are installed too,
# to be read in a browser (protocol-gen3.html and protocol-gen4.html are the references). They link one
# another and the style sheet, so they go together into one folder.
file(GLOB KESTRAVA_HELP_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/help/*.html)
install(FILES ${KESTRAVA_HELP_PAGES} ${PROJECT_SOURCE_DIR}/help/style.css
    DESTINATION ${CMAKE_INSTALL_DOCDIR}/help)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build folder. The libraries the programs link are found by dpkg-shlibdeps; what Qt
# loads at run time is listed: the platform plugins (the window) and the SVG plugins (the icon).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrava-config)
set(CPACK_PACKAGE_VENDOR Kestrava)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Kestrava <support@kestrava.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
# The program's own translations are compiled in; Qt's (the standard buttons and dialogs) come from Debian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "kestrava-config reads every setting of a module attached to a serial port into one"
    "window, checks them and writes them back, and saves or loads settings files."
    "kestrava-cli runs the same reads, writes and device searches from scripts.")
include(CPack)
