# Installing LAGOON QUIZ for a sysop: the program and gatepost-sysop, its screens and questions in share/lagoon,
# the man pages and the docs. `cpack -G DEB` in the build folder packs the same into a Debian
# package, its dependencies found by dpkg-shlibdeps; the toolkit's own files stay out of it.
install(TARGETS lagoon gatepost-sysop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT lagoon)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/game/screens/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lagoon COMPONENT lagoon)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/lagoon.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT lagoon)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/gatepost-sysop.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT lagoon)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/boards.md
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lagoon COMPONENT lagoon)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screens
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lagoon/docs COMPONENT lagoon)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/sample-board
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lagoon/examples COMPONENT lagoon)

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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "LAGOON QUIZ maintainers")
include(CPack)
