# What a Linux user finds besides the programs (manual pages, bash
# completion, software-centre metadata, package documents) and the Debian
# package made from all install rules by CPack (scripts/package).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# The day PROJECT_VERSION was released: set it together with the version.
set(OVRA_RELEASE_DATE 2026-12-12)
set(OVRA_PACKAGE_NAME ovra-tools)
set(OVRA_MAINTAINER "Ovra tool developers <ovra-tools@example.com>")

# Manual pages, installed compressed (gzip -n: no time stamp, so that two
# builds of the same source give the same file).
set(OVRA_MAN_PAGES ovractl ovra-sim)
if(TARGET OvraWin)
  list(APPEND OVRA_MAN_PAGES OvraWin)
endif()
set(compressed_pages)
foreach(page IN LISTS OVRA_MAN_PAGES)
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${page}.1)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${source} > ${compressed}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()

# The package's changelog, compressed the same way.
execute_process(COMMAND date -u -R -d "${OVRA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE OVRA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -9n -c ${changelog} > ${changelog}.gz
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(ovra_documents ALL DEPENDS ${compressed_pages} ${changelog}.gz)

install(FILES ${compressed_pages} DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ovractl.bash-completion
        DESTINATION share/bash-completion/completions RENAME ovractl)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog}.gz
        DESTINATION share/doc/${OVRA_PACKAGE_NAME})
# The fleet example (Ansible), where Debian keeps a package's examples.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ansible
        DESTINATION share/doc/${OVRA_PACKAGE_NAME}/examples)
if(TARGET OvraWin)
  set(metainfo ${CMAKE_BINARY_DIR}/packaging/com.example.ovrawin.metainfo.xml)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/com.example.ovrawin.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION share/metainfo)
endif()

# The Debian package: ovra-tools_<version>_amd64.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${OVRA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZEL Corporation")
set(CPACK_PACKAGE_CONTACT ${OVRA_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration and maintenance tool of the Ovra fax-to-e-mail device")
set(CPACK_PACKAGE_DESCRIPTION
"The Ovra is a small appliance that answers a telephone line, receives
faxes and mails each of them to one or two addresses; the PC reaches it over
a USB serial port.

OvraWin, the desktop program (Japanese user interface), is for the device's
owner: guided setup, settings pages, the settings list and apply, the mail
test, firmware update and a maintenance console. ovractl is the command-line
front for service engineers and scripts. ovra-sim is a simulated device on a
pseudo-terminal, for trying the programs without hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${OVRA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com/user_support.html")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows need a Japanese font; Qt's own dialogs (file dialogs, buttons)
# speak Japanese with its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
