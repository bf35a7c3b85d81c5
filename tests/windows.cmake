# The tests of the Windows build (mingw-w64; scripts/test-windows runs them
# under Wine): GoogleTest built from its sources, and the core's unit tests
# except the files that test what only Linux has (*_posix_test.cpp, and the
# two below). The *_win32_test.cpp files are built only here.
set(OVRA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
add_subdirectory(${OVRA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w) # not our code
endforeach()

# No simulator, no ovractl runner: both start processes on pseudo-terminals.
add_library(ovra_test_support STATIC support/helpers/files.cpp support/fakes/scripted_line.cpp
                                      support/fakes/virtual_clock.cpp support/helpers/utc_time_win32.cpp)
target_link_libraries(ovra_test_support PUBLIC ovra_maintenance gtest gmock)
target_compile_definitions(ovra_test_support PUBLIC OVRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Left out, each for what it tests:
#   platform/serial_port_test, device/real_line_test: termios and flock on
#     pseudo-terminals (Windows: ovractl.exe against ovra-sim, scripts/test-windows)
#   platform/safe_file_posix_test: file modes under a umask, owners, symbolic
#     and hard links, device nodes, pipes, a full tmpfs (Windows: platform_win32_test)
#   platform/input_file_posix_test: device nodes, pipes and memory limits
#     (Windows: platform_win32_test)
#   platform/services_posix_test: flock, fork, the XDG folders and user-dirs.dirs
#     (Windows: platform_win32_test)
#   platform/file_status_posix_test: device nodes and pipes
#   platform/com_names_posix_test: the port folder's links and the USB
#     serial devices (Windows: platform_win32_test)
#   settings/settings_backup_posix_test: the XDG state folder and file modes
#   settings/settings_store_posix_test: the XDG config folder (Windows: the
#     registry, profile_win32_test)
#   settings/settings_file_posix_test, maintenance/firmware_posix_test,
#   maintenance/system_log_posix_test, maintenance/fax_rescue_posix_test:
#     file modes under a umask, device nodes, pipes, memory limits and the
#     system's own error texts
# ovra_windows_test(NAME FILES...)
function(ovra_windows_test name)
  add_executable(${name} ${ARGN} state_home_win32.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ovra_test_support gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

ovra_windows_test(test_platform core/platform/codepage_test.cpp core/platform/clock_test.cpp
                  core/platform/com_names_test.cpp core/platform/file_status_test.cpp core/platform/input_file_test.cpp
                  core/platform/safe_file_test.cpp core/platform/signal_cleanup_test.cpp
                  core/platform/platform_win32_test.cpp)
ovra_windows_test(test_device core/device/com_test.cpp core/device/control_commands_test.cpp
                  core/device/file_filter_test.cpp core/device/settings_transfer_test.cpp core/device/stop_request_test.cpp
                  core/device/transaction_test.cpp)
ovra_windows_test(test_settings core/settings/private_profile_test.cpp core/settings/settings_backup_test.cpp
                  core/settings/device_values_test.cpp
                  core/settings/settings_file_test.cpp core/settings/settings_store_test.cpp
                  core/settings/profile_win32_test.cpp core/settings/settings_backup_win32_test.cpp)
ovra_windows_test(test_maintenance core/maintenance/console_test.cpp core/maintenance/fax_rescue_test.cpp
                  core/maintenance/firmware_test.cpp core/maintenance/firmware_window_test.cpp
                  core/maintenance/mail_test_test.cpp core/maintenance/serial_number_test.cpp
                  core/maintenance/system_log_test.cpp)
# The desktop program's logic against a fake view and scripted windows: every
# test of tests/desktop, as on Linux.
file(GLOB_RECURSE desktop_tests RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/desktop/*.cpp)
ovra_windows_test(test_desktop ${desktop_tests})
target_link_libraries(test_desktop PRIVATE ovra_desktop)
# The settings-file engine beside the system's profile functions.
ovra_windows_test(test_private_profile_win32 core/settings/private_profile_win32_test.cpp)

# The desktop program's windows (win32/): their templates and menus, and the
# windows run in the test's own process.
if(TARGET ovra_win32)
  ovra_windows_test(test_win32 win32/dialog_template.cpp win32/templates_test.cpp win32/driver.cpp
                    win32/frame_test.cpp win32/windows_test.cpp win32/screens_test.cpp
                    win32/japanese_texts_test.cpp win32/radio_groups_test.cpp)
  target_link_libraries(test_win32 PRIVATE ovra_win32 ovra_win32_rc)
endif()
