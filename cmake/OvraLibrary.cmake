# ovra_library(NAME FOLDER [DEPENDENCIES...])
# A static library made of every .cpp directly in FOLDER (sub-folders are not
# included: maintenance/gui belongs to the desktop program).
function(ovra_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    # An empty folder still gives a target, so that dependants can link it.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
