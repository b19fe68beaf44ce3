# The walls between the layers that include roots cannot hide (cmake/CheckIncludes.cmake) are a
# step of the build: `cmake --build` fails on a crossed wall, whether or not the tests are built or
# run (the test include_walls and its probes run the same script). The step runs again when a source
# it reads or the script changes; a new file is seen when the build is configured again, which
# adding a file to a target does anyway.
set(_widget_dirs "")
foreach(_qt Qt6::Widgets Qt6::PrintSupport)
  get_target_property(_dirs ${_qt} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(_d ${_dirs})
    if(_d MATCHES "/Qt(Widgets|PrintSupport)$")
      list(APPEND _widget_dirs ${_d})
    endif()
  endforeach()
endforeach()
get_property(_subsystems GLOBAL PROPERTY QUENDRA_SUBSYSTEMS)
string(REPLACE ";" "," QUENDRA_WALLS_SUBSYSTEMS "${_subsystems}")
string(REPLACE ";" "," QUENDRA_WALLS_WIDGET_DIRS "${_widget_dirs}")

file(GLOB_RECURSE _walls_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h
     ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.cpp
     ${PROJECT_SOURCE_DIR}/bench/*.h ${PROJECT_SOURCE_DIR}/bench/*.cpp)
list(FILTER _walls_sources EXCLUDE REGEX "/tests/boundaries/walls/")
set(_walls_stamp ${CMAKE_BINARY_DIR}/include_walls.checked)
add_custom_command(OUTPUT ${_walls_stamp}
                   COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSUBSYSTEMS=${QUENDRA_WALLS_SUBSYSTEMS}
                           -DWIDGET_DIRS=${QUENDRA_WALLS_WIDGET_DIRS} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
                   COMMAND ${CMAKE_COMMAND} -E touch ${_walls_stamp}
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake ${_walls_sources}
                   COMMENT "Checking the walls between the layers"
                   VERBATIM)
add_custom_target(include_walls_check ALL DEPENDS ${_walls_stamp})
# The program is never linked past a crossed wall, even when it alone is built.
add_dependencies(quendra include_walls_check)
