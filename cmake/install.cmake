# Installing the toolkit: the library, its public headers, a CMake package (find_package
# Gatepost, with a version file) and a pkg-config file. The build folder exports the same
# targets, so a door can also find an uninstalled build.
include(CMakePackageConfigHelpers)

set(GATEPOST_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Gatepost)

install(TARGETS gatepost EXPORT GatepostTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/gatepost
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/gatepost)
install(EXPORT GatepostTargets NAMESPACE gatepost:: DESTINATION ${GATEPOST_CMAKE_DIR})
export(EXPORT GatepostTargets NAMESPACE gatepost::
  FILE ${PROJECT_BINARY_DIR}/GatepostTargets.cmake)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/GatepostConfig.cmake.in
  ${PROJECT_BINARY_DIR}/GatepostConfig.cmake
  INSTALL_DESTINATION ${GATEPOST_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/GatepostConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/GatepostConfig.cmake
  ${PROJECT_BINARY_DIR}/GatepostConfigVersion.cmake
  DESTINATION ${GATEPOST_CMAKE_DIR})

# The .pc file finds its prefix from where it lies, so that an install moved with
# `cmake --install --prefix` or DESTDIR still points at itself.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(GATEPOST_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(GATEPOST_PC_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR})
  set(GATEPOST_PC_INCLUDEDIR ${CMAKE_INSTALL_FULL_INCLUDEDIR})
else()
  file(RELATIVE_PATH GATEPOST_PC_UP /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" GATEPOST_PC_UP "${GATEPOST_PC_UP}")
  set(GATEPOST_PC_PREFIX "\${pcfiledir}/${GATEPOST_PC_UP}")
  set(GATEPOST_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(GATEPOST_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/gatepost.pc.in ${PROJECT_BINARY_DIR}/gatepost.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/gatepost.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The door author's guide and the example doors, beside the toolkit.
install(FILES ${PROJECT_SOURCE_DIR}/docs/door-authors.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/hello_door ${PROJECT_SOURCE_DIR}/examples/oneliners
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
