# `cmake --build <build> --target package` (`make package`): the Debian package
# dorvik_<version>_<arch>.deb in the build folder, made by CPack from the install rules, which
# also put the copyright and the changelog in share/doc/dorvik. The suite checks it with
# lintian (tests/test_package.sh).
# Its dependencies come from dpkg-shlibdeps' scan of the installed programs. The scan cannot
# see fonts: the window's fixed layout is measured in the Liberation faces it substitutes for
# the Windows ones, so they are recommended (without them texts are clipped).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Dorvik Ground Station Team <dorvik@example.org>")
# Debian's description: a synopsis, then paragraphs whose lines stay well inside 80 columns
# (CPack indents each line by one space and turns an empty line into " .").
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ground station of the Dorvik rover over its USB radio link")
set(CPACK_PACKAGE_DESCRIPTION
"The PC program through which an operator reaches the Dorvik rover over
a USB serial radio link: it finds the adapter, greets the rover, shows
and changes its settings, drives its motors, tunes its controllers and
receiver, plots telemetry in two strip charts and records it as CSV.

The package also holds dorvik-rover-sim, a simulated rover behind a
pseudo-terminal or a serial device, for use without hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Beside the serial terminals (CuteCom, GtkTerm, minicom): a desktop program that talks to a
# device over a serial link.
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_STRIP_FILES ON)
include(CPack)
