# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack --config build/CPackConfig.cmake` (or `cmake --build build --target
# package`) writes quvexal_<version>_<arch>.deb into the build folder. It holds the installed
# tree under /usr: the program's folder /usr/lib/quvexal, the link /usr/bin/Quvexal, the desktop
# menu entry and its icon. dpkg-shlibdeps works out the shared libraries' packages; the QML
# modules the user interface imports and the SVG image reader are named here, since no linker
# sees them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quvexal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_CONTACT "Quorvane <support@quorvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Three-axis teslameter: meter, spectrum, AC analysis and field mapping")
set(CPACK_PACKAGE_DESCRIPTION
    "Quvexal finds teslameters through driver plug-ins, receives blocks of time-stamped field samples and shows them as a meter, a spectrum, an AC analysis or a field map, with alarms, recording, replay and XML/CSV record files. This package carries simulated instrument, mapper and trigger plug-ins.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quorvane.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libquvexaltypes lies in the package itself, beside the executable.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${QUVEXAL_BIN_DIR})
set(QUVEXAL_RUNTIME_PACKAGES
    qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
    qml-module-qtquick-controls qml-module-qtquick-controls2 qml-module-qtquick-templates2
    qml-module-qtquick-shapes qml-module-qtgraphicaleffects qml-module-qt-labs-platform
    qml-module-qtqml-models2 qml-module-qtcharts qml-module-qtdatavisualization
    # the SVG image reader for the images of the user interface
    libqt5svg5)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${QUVEXAL_RUNTIME_PACKAGES}")
# The help pages open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
