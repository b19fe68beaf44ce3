# Every folder of src/ is one static library made of the sources found in it (and in its core/
# sub-folder). New files are picked up at the next build, so adding a window needs no edit here.
function(quendra_library name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.qrc")
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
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
