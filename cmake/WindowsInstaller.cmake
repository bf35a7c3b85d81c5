# The Windows installer, made with NSIS (Debian's nsis: makensis) from the
# programs of this build: build-win/OvraWin-<version>-setup.exe, by
#   cmake --build build-win --target installer
# The script is packaging/windows/ovrawin.nsi.
if(NOT WIN32 OR NOT TARGET OvraWin)
  return()
endif()
find_program(OVRA_MAKENSIS makensis)
if(NOT OVRA_MAKENSIS)
  message(STATUS "makensis not found (Debian: nsis): no installer target")
  return()
endif()

set(OVRA_INSTALLER ${CMAKE_BINARY_DIR}/OvraWin-${PROJECT_VERSION}-setup.exe)
set(installer_script ${PROJECT_SOURCE_DIR}/packaging/windows/ovrawin.nsi)
# The installer carries the programs without their debugging information.
set(installed ${CMAKE_BINARY_DIR}/installer-files)
add_custom_command(
  OUTPUT ${OVRA_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${installed}
  COMMAND ${CMAKE_STRIP} -o ${installed}/OvraWin.exe $<TARGET_FILE:OvraWin>
  COMMAND ${CMAKE_STRIP} -o ${installed}/ovractl.exe $<TARGET_FILE:ovractl>
  COMMAND ${OVRA_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION} -DPROGRAMS=${installed}
          -DOUTFILE=${OVRA_INSTALLER} ${installer_script}
  DEPENDS OvraWin ovractl ${installer_script}
  COMMENT "Making the installer OvraWin-${PROJECT_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(installer DEPENDS ${OVRA_INSTALLER})
