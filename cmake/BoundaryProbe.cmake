# The build enforces the direction of the layers. Two probes are compiled with the include roots
# of an intake window: one includes the port and core of patients (must build), one includes a
# window header of patients (must fail with "No such file or directory"). CTest builds both.
set(_probe_dir ${PROJECT_SOURCE_DIR}/tests/boundaries)
foreach(_kind allowed forbidden)
  add_library(boundary_probe_${_kind} OBJECT EXCLUDE_FROM_ALL ${_probe_dir}/${_kind}_include.cpp)
  target_link_libraries(boundary_probe_${_kind} PRIVATE quendra_platform)
  get_target_property(_deps quendra_intake LINK_LIBRARIES)
  target_link_libraries(boundary_probe_${_kind} PRIVATE ${_deps})
  quendra_expose(boundary_probe_${_kind} PRIVATE intake)
  add_test(NAME boundary_${_kind}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target boundary_probe_${_kind})
endforeach()
set_tests_properties(boundary_forbidden PROPERTIES
    PASS_REGULAR_EXPRESSION "patients/frmScheda.h: No such file or directory")
# Both probes run the build tool in the build folder: never at the same time.
set_tests_properties(boundary_allowed boundary_forbidden PROPERTIES RUN_SERIAL TRUE)

# The window libraries that used to reach other subsystems' windows see only their own now: each
# probe is compiled with the include roots of one of them and includes another subsystem's window.
set(_probe_window_analyses tracing/frmTrace.h)
set(_probe_window_diagnosis intake/frmPunti.h)
set(_probe_window_tracing analyses/frmFine.h)
foreach(_s analyses diagnosis tracing)
  set(_t boundary_probe_window_${_s})
  add_library(${_t} OBJECT EXCLUDE_FROM_ALL ${_probe_dir}/forbidden_window.cpp)
  get_target_property(_deps quendra_${_s} LINK_LIBRARIES)
  target_link_libraries(${_t} PRIVATE ${_deps})
  quendra_expose(${_t} PRIVATE ${_s})
  target_compile_definitions(${_t} PRIVATE "QUENDRA_PROBE_WINDOW=\"${_probe_window_${_s}}\"")
  add_test(NAME boundary_forbidden_${_s}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${_t})
  set_tests_properties(boundary_forbidden_${_s} PROPERTIES
      PASS_REGULAR_EXPRESSION "${_probe_window_${_s}}: No such file or directory" RUN_SERIAL TRUE)
endforeach()
