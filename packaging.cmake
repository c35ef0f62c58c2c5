# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package: `cpack -G DEB` in the build folder. Its Depends are read from the
# libraries the programs link against (dpkg-shlibdeps), so they follow the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ivok)
set(CPACK_PACKAGE_VENDOR "IVOK developers")
# A placeholder on the reserved .invalid domain until the project has a real address; the
# changelog and the copyright file name the same contact.
set(CPACK_PACKAGE_CONTACT "IVOK maintainers <maintainers@ivok.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chat client for the text chat servers of the Qel family")
# One line of the package's long description per line here: each fits in 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "IVOK connects to a line-oriented, telnet-like chat server of the Qel family,"
  "logs in by itself from a stored session and shows every line in the look of"
  "its kind. It keeps a list of who is online, turns keys and buttons into"
  "commands, collects private lines while you are away and writes session logs."
  ""
  "The package also holds qel-sim, a small chat server of the same family for"
  "trying the client out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
