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
# Every probe runs the build tool in the build folder: never two at the same time (a lock, not a
# serial run: the test programs go on beside them).
set_tests_properties(boundary_allowed boundary_forbidden PROPERTIES RESOURCE_LOCK quendra_build_folder)

# Every window library sees only its own windows: each probe is compiled with the include roots
# of one of them and includes another subsystem's window (intake's is boundary_forbidden above).
set(_probe_window_patients intake/frmMain.h)
set(_probe_window_analyses tracing/frmTrace.h)
set(_probe_window_diagnosis intake/frmPunti.h)
set(_probe_window_tracing analyses/frmFine.h)
set(_probe_window_personal tracing/frmTrace.h)
set(_probe_window_imaging intake/frmMain.h)
foreach(_s patients analyses diagnosis tracing personal imaging)
  set(_t boundary_probe_window_${_s})
  add_library(${_t} OBJECT EXCLUDE_FROM_ALL ${_probe_dir}/forbidden_window.cpp)
  get_target_property(_deps quendra_${_s} LINK_LIBRARIES)
  target_link_libraries(${_t} PRIVATE ${_deps})
  quendra_expose(${_t} PRIVATE ${_s})
  target_compile_definitions(${_t} PRIVATE "QUENDRA_PROBE_WINDOW=\"${_probe_window_${_s}}\"")
  add_test(NAME boundary_forbidden_${_s}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${_t})
  set_tests_properties(boundary_forbidden_${_s} PROPERTIES
      PASS_REGULAR_EXPRESSION "${_probe_window_${_s}}: No such file or directory" RESOURCE_LOCK quendra_build_folder)
endforeach()

# A core sees the cores it declares and no other: each probe is compiled with the include roots
# of one core and includes the header of a core it does not need.
set(_probe_core_patients intake/core/AnalysisChoice.h)
set(_probe_core_intake patients/core/Letterhead.h)
set(_probe_core_analyses intake/core/AnalysisChoice.h)
set(_probe_core_diagnosis tracing/core/SuperimpositionColour.h)
set(_probe_core_tracing personal/core/PersonalTables.h)
set(_probe_core_personal analyses/core/AnalysisInput.h)
set(_probe_core_imaging patients/core/Letterhead.h)
foreach(_s patients intake analyses diagnosis tracing personal imaging)
  set(_t boundary_probe_core_${_s})
  add_library(${_t} OBJECT EXCLUDE_FROM_ALL ${_probe_dir}/forbidden_window.cpp)
  target_link_libraries(${_t} PRIVATE quendra_${_s}_core)
  target_compile_definitions(${_t} PRIVATE "QUENDRA_PROBE_WINDOW=\"${_probe_core_${_s}}\"")
  add_test(NAME boundary_forbidden_core_${_s}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${_t})
  set_tests_properties(boundary_forbidden_core_${_s} PROPERTIES
      PASS_REGULAR_EXPRESSION "${_probe_core_${_s}}: No such file or directory" RESOURCE_LOCK quendra_build_folder)
endforeach()

# A port sees its own core and nothing of the widget platform: a probe compiled with the include
# roots of the patients port includes the forms registry.
add_library(boundary_probe_port_widgets OBJECT EXCLUDE_FROM_ALL ${_probe_dir}/forbidden_window.cpp)
target_link_libraries(boundary_probe_port_widgets PRIVATE quendra_patients_port)
target_compile_definitions(boundary_probe_port_widgets PRIVATE "QUENDRA_PROBE_WINDOW=\"platform/Forms.h\"")
add_test(NAME boundary_forbidden_port_widgets
         COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target boundary_probe_port_widgets)
set_tests_properties(boundary_forbidden_port_widgets PROPERTIES
    PASS_REGULAR_EXPRESSION "platform/Forms.h: No such file or directory" RESOURCE_LOCK quendra_build_folder)

# What include roots cannot hide is read from the sources (cmake/CheckIncludes.cmake): an include
# with "..", a widget header in a core, a port or src/common (Qt's own include folder holds
# QtWidgets too), a window header across subsystems, a label or rich-text box of Qt's own (which
# would lay out stored text as markup). The build checks src/ and app/; each probe tree under
# tests/boundaries/walls holds one such fault, and its entry passes only on the fault it names.
# The same check is a step of the build itself (cmake/IncludeWalls.cmake).
function(quendra_include_check name root)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DSUBSYSTEMS=${QUENDRA_WALLS_SUBSYSTEMS}
                   -DWIDGET_DIRS=${QUENDRA_WALLS_WIDGET_DIRS} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()
# (src/, app/, tests/ and bench/ themselves are checked by the build's own step, include_walls_check,
# which every build runs: a test entry would only read the same files again.)
set(_walls ${_probe_dir}/walls)
set(_probe_fault_dotdot "src/intake/frmProbe.cpp:2: '..' in an include: ../patients/frmScheda.h")
set(_probe_fault_widget_core "src/analyses/core/Probe.cpp:2: widget header in widget-free code: QtWidgets/QLabel")
set(_probe_fault_widget_common "src/common/Probe.h:2: widget header in widget-free code: QWidget")
set(_probe_fault_widget_port "src/tracing/port/Probe.h:2: widget header in widget-free code: QLabel")
set(_probe_fault_window "src/intake/frmProbe.cpp:2: window header of another subsystem: patients/frmScheda.h")
set(_probe_fault_core_window "src/diagnosis/core/Probe.cpp:2: window header in a core: diagnosis/frmZav.h")
set(_probe_fault_bare_label "src/intake/frmProbe.cpp:5: a label that guesses its text format, not a TextLabel: QLabel")
set(_probe_fault_bare_text_box "src/patients/frmProbe.cpp:5: a text box that reads the files its markup names, not a RichTextBox: QTextEdit")
foreach(_k dotdot widget_core widget_common widget_port window core_window bare_label bare_text_box)
  quendra_include_check(include_walls_probe_${_k} ${_walls}/${_k})
  string(REPLACE "." "\\." _expected "${_probe_fault_${_k}}")
  set_tests_properties(include_walls_probe_${_k} PROPERTIES PASS_REGULAR_EXPRESSION "${_expected}")
endforeach()
# A bare label or rich-text box comes in more forms than a pattern of construction lists: the
# probe tree bare_forms holds one file per form, and each entry passes only on its own file's
# fault, so a check that lets any one form through fails that form's entry.
set(_label "a label that guesses its text format, not a TextLabel")
set(_box "a text box that reads the files its markup names, not a RichTextBox")
set(_bare_form_new "src/intake/NewWithoutArguments.cpp:4: ${_label}: QLabel")
set(_bare_form_variable "src/intake/Variable.cpp:4: ${_label}: QLabel")
set(_bare_form_make_unique "src/intake/MakeUnique.cpp:6: ${_label}: QLabel")
set(_bare_form_alias "src/intake/Alias.cpp:2: ${_label}: QLabel")
set(_bare_form_line_break "src/intake/LineBreak.cpp:5: ${_label}: QLabel")
set(_bare_form_typedef "src/patients/Typedef.cpp:2: ${_box}: QTextBrowser")
set(_bare_form_template_argument "src/patients/TemplateArgument.cpp:6: ${_box}: QTextEdit")
set(_bare_form_member "app/Header.h:4: ${_label}: QLabel")
foreach(_k new variable make_unique alias line_break typedef template_argument member)
  quendra_include_check(include_walls_probe_bare_${_k} ${_walls}/bare_forms)
  string(REPLACE "." "\\." _expected "${_bare_form_${_k}}")
  set_tests_properties(include_walls_probe_bare_${_k} PROPERTIES PASS_REGULAR_EXPRESSION "${_expected}")
endforeach()
# The event loop turns only in the wait mechanism: the probe tree loop_forms holds one way of
# turning it per file, and each entry passes only on its own file's fault; loop_clean holds the
# mechanism's own file, comments naming the calls and a query's exec(), and passes only when the
# check finds nothing there.
set(_loop "the event loop turned outside the wait mechanism")
set(_loop_form_process_events "src/intake/ProcessEvents.cpp:4: ${_loop}: processEvents")
set(_loop_form_local_loop "src/imaging/LocalLoop.cpp:3: ${_loop}: QEventLoop")
set(_loop_form_dialog_exec "src/patients/DialogExec.cpp:4: ${_loop}: box.exec")
set(_loop_form_static_box "app/StaticBox.cpp:3: ${_loop}: QMessageBox::warning")
foreach(_k process_events local_loop dialog_exec static_box)
  quendra_include_check(include_walls_probe_loop_${_k} ${_walls}/loop_forms)
  string(REPLACE "." "\\." _expected "${_loop_form_${_k}}")
  set_tests_properties(include_walls_probe_loop_${_k} PROPERTIES PASS_REGULAR_EXPRESSION "${_expected}")
endforeach()
quendra_include_check(include_walls_probe_loop_clean ${_walls}/loop_clean)
set_tests_properties(include_walls_probe_loop_clean PROPERTIES
    PASS_REGULAR_EXPRESSION "include walls: 2 files, no include crosses a wall")
