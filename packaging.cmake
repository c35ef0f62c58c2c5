# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package: `cpack -G DEB` in the build folder. Its Depends are read from the
# libraries the programs link against (dpkg-shlibdeps), so they follow the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ivok)
set(CPACK_PACKAGE_VENDOR "IVOK developers")
set(CPACK_PACKAGE_CONTACT "IVOK developers" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chat client for the text chat servers of the Qel family")
set(CPACK_PACKAGE_DESCRIPTION "IVOK connects to a line-oriented chat server of the Qel \
family, logs in by itself from a stored session and shows every line in the look of its kind. \
The package also holds qel-sim, a small chat server of the same family for trying the client out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
