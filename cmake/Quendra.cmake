# Each layer is a static library made of the sources found in its folder. New files are picked up
# at the next build, so adding a window or a core file needs no edit here.
#   quendra_library(<target> <dir> [EXCLUDE <regex of paths under dir>...] [EXTRA <files>...])
function(quendra_library name dir)
  cmake_parse_arguments(_q "" "" "EXCLUDE;EXTRA" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.qrc")
  foreach(_ex ${_q_EXCLUDE})
    list(FILTER _srcs EXCLUDE REGEX "^${dir}/${_ex}")
  endforeach()
  list(APPEND _srcs ${_q_EXTRA})
  set(_cpp ${_srcs})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${name} STATIC ${_srcs})
  else()
    # A layer with nothing to compile yet (a subsystem whose core holds no file so far).
    add_library(${name} INTERFACE ${_srcs})
  endif()
endfunction()

# The headers a target may include are those of the folders it is given, and nothing else:
# every target gets an include root of its own in the build folder, holding symbolic links to
# exactly those folders of src/ under their usual names ("patients/core", "intake", ...).
# A header outside them is not found, so a forbidden include fails the build with
# "No such file or directory".
#   quendra_expose(<target> PUBLIC|PRIVATE|INTERFACE <folder of src/>...)
function(quendra_expose target scope)
  set(_root ${CMAKE_BINARY_DIR}/include/${target}_${scope})
  # Each root is made afresh at every configure: a folder taken away from a target must vanish
  # from a build folder made before, or the old link would still let the include through.
  # Only the links go; the glob does not follow them into src/.
  get_property(_made GLOBAL PROPERTY QUENDRA_EXPOSED_ROOTS)
  if(NOT _root IN_LIST _made)
    file(GLOB_RECURSE _old LIST_DIRECTORIES true "${_root}/*")
    foreach(_entry ${_old})
      if(IS_SYMLINK "${_entry}")
        file(REMOVE "${_entry}")
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY QUENDRA_EXPOSED_ROOTS ${_root})
  endif()
  foreach(_rel ${ARGN})
    set(_link ${_root}/${_rel})
    get_filename_component(_parent ${_link} DIRECTORY)
    file(MAKE_DIRECTORY ${_parent})
    if(NOT IS_SYMLINK ${_link})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${_rel} ${_link} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${_root})
  else()
    target_include_directories(${target} ${scope} ${_root})
  endif()
endfunction()

# One test program per folder of tests/, run by CTest on the offscreen platform.
function(quendra_test_folder folder)
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp"
                                    "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h"
                                    "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qrc")
  if(NOT _srcs)
    return()
  endif()
  set(_t test_${folder})
  add_executable(${_t} ${_srcs})
  target_link_libraries(${_t} PRIVATE quendra_test_support)
  add_test(NAME ${folder} COMMAND ${_t})
  set_tests_properties(${folder} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUENDRA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
      TIMEOUT 300)
endfunction()
