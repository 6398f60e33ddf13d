# `cmake --build <build> --target package` (`make package`): the Debian package
# dorvik_<version>_<arch>.deb in the build folder, made by CPack from the install rules.
# Its dependencies come from dpkg-shlibdeps' scan of the installed programs. The scan cannot
# see fonts: the window's fixed layout is measured in the Liberation faces it substitutes for
# the Windows ones, so they are recommended (without them texts are clipped).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ground station of the Dorvik rover over its USB radio link")
set(CPACK_PACKAGE_DESCRIPTION
"The PC program through which an operator reaches the Dorvik rover over a USB
serial radio link: it finds the adapter, greets the rover, shows and changes its
settings, drives its motors, tunes its controllers and receiver, plots telemetry
in two strip charts and records it as CSV.

The package also holds dorvik-rover-sim, a simulated rover behind a
pseudo-terminal or a serial device, for use without hardware.")
set(DORVIK_PACKAGE_MAINTAINER "Dorvik ground station maintainers"
    CACHE STRING "Maintainer field of the Debian package (Name <address>)")
set(CPACK_PACKAGE_CONTACT ${DORVIK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_STRIP_FILES ON)
include(CPack)
