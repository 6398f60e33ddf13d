# What `cmake --install` puts on a system: the two programs, the desktop entry, the icon, the
# AppStream metainfo and the manual pages, all named by one application id.
include(GNUInstallDirs)

set(DORVIK_APP_ID org.dorvik.GroundStation)
set(DORVIK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS dorvik dorvik-rover-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DORVIK_PACKAGING_DIR}/${DORVIK_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DORVIK_PACKAGING_DIR}/${DORVIK_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${DORVIK_PACKAGING_DIR}/${DORVIK_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages carry the project's version and are installed compressed, as Debian
# installs them (gzip -n: no name or time stamp, so the same page gives the same bytes).
set(DORVIK_MAN_PAGES)
foreach(page dorvik.1 dorvik-rover-sim.1)
    configure_file(${DORVIK_PACKAGING_DIR}/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
        COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/man/${page}
        DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
        VERBATIM)
    list(APPEND DORVIK_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${DORVIK_MAN_PAGES})
install(FILES ${DORVIK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
