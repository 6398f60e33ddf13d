# What `cmake --install` puts on a system: the two programs, the desktop entry, the icon, the
# AppStream metainfo, the manual pages, the copyright and the changelog; the first four named
# by one application id.
include(GNUInstallDirs)

set(DORVIK_APP_ID org.dorvik.GroundStation)
set(DORVIK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS dorvik dorvik-rover-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The simulated rover's arithmetic, for the motor fit and the predictions.
install(FILES ${CMAKE_SOURCE_DIR}/profiles/simulated-rover.profile
    DESTINATION ${CMAKE_INSTALL_DATADIR}/dorvik/profiles)
install(FILES ${DORVIK_PACKAGING_DIR}/${DORVIK_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DORVIK_PACKAGING_DIR}/${DORVIK_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${DORVIK_PACKAGING_DIR}/${DORVIK_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages carry the project's version. They and the changelog are installed
# compressed, as Debian installs them (gzip -n: no name or time stamp, so the same text gives
# the same bytes).
set(DORVIK_MAN_PAGES)
foreach(page dorvik.1 dorvik-rover-sim.1)
    configure_file(${DORVIK_PACKAGING_DIR}/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    list(APPEND DORVIK_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
configure_file(${DORVIK_PACKAGING_DIR}/changelog ${CMAKE_BINARY_DIR}/doc/changelog COPYONLY)
set(DORVIK_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
foreach(compressed ${DORVIK_MAN_PAGES} ${DORVIK_CHANGELOG})
    string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9nkf ${plain}
        DEPENDS ${plain}
        VERBATIM)
endforeach()
add_custom_target(compressed_pages ALL DEPENDS ${DORVIK_MAN_PAGES} ${DORVIK_CHANGELOG})
install(FILES ${DORVIK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Where Debian looks for a package's license and releases (share/doc/dorvik): the copyright,
# in Debian's machine-readable format, names the license of every file.
install(FILES ${DORVIK_PACKAGING_DIR}/copyright ${DORVIK_CHANGELOG}
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
