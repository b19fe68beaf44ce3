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

# One test program per folder of tests/. Each of its tests is a CTest entry of its own, run in a
# process of its own (`<folder>.<Suite>.<Test>`), so no test can lean on what an earlier one left
# behind, and CTest spreads them over the cores. The tests are listed when CTest starts
# (PRE_TEST: no run of the program at build time, where a sanitized build would be slow).
#   quendra_test_folder(<folder>)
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
  quendra_discover_tests(${_t} ${folder})
endfunction()

# Registers every test of a test program as its own CTest entry named `<prefix>.<Suite>.<Test>`,
# on the offscreen platform with the test data folder, optionally in another locale.
#   quendra_discover_tests(<target> <prefix> [LOCALE <name>] [TIMEOUT <seconds>])
function(quendra_discover_tests target prefix)
  cmake_parse_arguments(_q "" "LOCALE;TIMEOUT" "" ${ARGN})
  if(NOT _q_TIMEOUT)
    set(_q_TIMEOUT 300)
  endif()
  set(_env "QT_QPA_PLATFORM=offscreen" "QUENDRA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(_q_LOCALE)
    list(APPEND _env "QUENDRA_TEST_LOCALE=${_q_LOCALE}")
  endif()
  set(_list quendra_tests_${prefix})
  gtest_discover_tests(${target}
      TEST_PREFIX "${prefix}."
      TEST_LIST ${_list}
      NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT ${_q_TIMEOUT})
  # gtest_discover_tests passes its PROPERTIES on as a flat list, which splits an ENVIRONMENT of
  # several variables; a file of our own, read by CTest after the list, sets it whole.
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/${prefix}_environment.cmake)
  file(WRITE ${_file}
       "if(DEFINED ${_list})\n"
       "  set_tests_properties(\${${_list}} PROPERTIES ENVIRONMENT \"${_env}\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_file})
  # One line per registration for scripts/run-whole.sh, which runs each program whole (its tests in
  # a few processes rather than one each): the program and its locale, "-" for the default.
  if(_q_LOCALE)
    set(_loc ${_q_LOCALE})
  else()
    set(_loc -)
  endif()
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/whole-runs)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/whole-runs/${prefix} "${target} ${_loc}\n")
endfunction()

# The code moc generates for a target's headers (its mocs_compilation.cpp) is Qt's output, not
# ours to mend: with QUENDRA_WERROR its warnings are shown but do not stop the build.
#   quendra_generated_code_warnings(<directory>)   (every target below it)
function(quendra_generated_code_warnings dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_moc ${_t} AUTOMOC)
    if(_moc)
      get_target_property(_bin ${_t} BINARY_DIR)
      set_source_files_properties(${_bin}/${_t}_autogen/mocs_compilation.cpp
          TARGET_DIRECTORY ${_t} PROPERTIES COMPILE_OPTIONS -Wno-error)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    quendra_generated_code_warnings(${_sub})
  endforeach()
endfunction()
