# Installing LAGOON QUIZ for a sysop: the program and gatepost-sysop, its screens and questions
# in share/lagoon, the man pages, the docs and the licence (share/doc/lagoon/copyright).
# `cpack -G DEB` in the build folder packs the same into a Debian package, its dependencies
# found by dpkg-shlibdeps; the toolkit's own files stay out of it.
install(TARGETS lagoon gatepost-sysop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT lagoon)
# Named one by one: what the game writes at run time (scores, bulletins, error log) may lie in
# the source tree after a trial call, and must never ship.
set(LAGOON_DATA_FILES RESOURCE.DAT MENU.DAT ONE.DAT TWO.DAT THREE.DAT H.DAT HELP.DAT Q.DAT
  QUESTIONS.TXT)
list(TRANSFORM LAGOON_DATA_FILES PREPEND ${PROJECT_SOURCE_DIR}/game/screens/)
install(FILES ${LAGOON_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/lagoon COMPONENT lagoon)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/lagoon.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT lagoon)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/gatepost-sysop.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT lagoon)
set(LAGOON_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lagoon)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/boards.md
  ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${LAGOON_DOC_DIR} COMPONENT lagoon)
install(FILES ${PROJECT_SOURCE_DIR}/docs/screens/title.png
  ${PROJECT_SOURCE_DIR}/docs/screens/menu.png ${PROJECT_SOURCE_DIR}/docs/screens/question.png
  ${PROJECT_SOURCE_DIR}/docs/screens/help.png
  DESTINATION ${LAGOON_DOC_DIR}/docs/screens COMPONENT lagoon)
install(FILES ${PROJECT_SOURCE_DIR}/examples/sample-board/DOOR.SYS
  ${PROJECT_SOURCE_DIR}/examples/sample-board/lagoon.cfg
  DESTINATION ${LAGOON_DOC_DIR}/examples/sample-board COMPONENT lagoon)

# The licence as Debian's machine-readable copyright file: the MIT text, each line indented
# by one blank, an empty line as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE LAGOON_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" LAGOON_COPYRIGHT_LINE "${LAGOON_LICENSE}")
set(LAGOON_COPYRIGHT ${CMAKE_MATCH_1})
string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" LAGOON_LICENSE_BODY "${LAGOON_LICENSE}")
string(REGEX REPLACE "\n+$" "" LAGOON_LICENSE_BODY "${LAGOON_LICENSE_BODY}")
string(REPLACE "\n\n" "\n.\n" LAGOON_LICENSE_BODY "${LAGOON_LICENSE_BODY}")
string(REPLACE "\n" "\n " LAGOON_LICENSE_BODY "${LAGOON_LICENSE_BODY}")
file(WRITE ${PROJECT_BINARY_DIR}/debian-copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: lagoon
Comment: LAGOON QUIZ and the Gatepost door toolkit it is built on.

Files: *
Copyright: ${LAGOON_COPYRIGHT}
License: MIT
 ${LAGOON_LICENSE_BODY}
")
install(FILES ${PROJECT_BINARY_DIR}/debian-copyright DESTINATION ${LAGOON_DOC_DIR}
  RENAME copyright COMPONENT lagoon)

set(CPACK_PACKAGE_NAME lagoon)
set(CPACK_PACKAGE_VENDOR "Gatepost")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "LAGOON QUIZ, a trivia door for bulletin-board systems")
set(CPACK_PACKAGE_DESCRIPTION
  "Three sets of questions about lagoons, islands, coasts and the creatures of the sea, \
played in ANSI colour over the caller's line. Runs under any Linux board that starts \
native doors (Synchronet, ENiGMA, Mystic, WWIV, Magicka, Maximus) or at the console.")
# A Debian package lives in /usr; the program finds its files from where it lies.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL lagoon)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Who answers for the package: a packager sets their own name and address.
set(LAGOON_MAINTAINER "The LAGOON QUIZ project" CACHE STRING
  "The Debian package's maintainer, as \"Name <address>\"")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LAGOON_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
