# The walls between the layers, read from the sources themselves. The include roots of the build
# already hide what a library may not see; this check closes what a root cannot:
#   - an include written with ".." walks out of any root, so none is allowed;
#   - Qt's own include folder holds QtWidgets too, so <QtWidgets/QLabel> would be found from a core:
#     widget-free code (every core/, every port/ and src/common) includes no widget header;
#   - a subsystem's files include no window header of another subsystem, and its core and port
#     none of its own windows; src/common includes no subsystem, the platform only the image core;
#   - bytes become a picture only through the picture gate (imaging/core/PictureGuard.h): in src/
#     and app/, Qt's raw decoders (QImageReader, QImage::fromData, loadFromData, QSvgRenderer, ...)
#     are named only by the gate and the few files that work under it;
#   - text from the database or typed by the user is shown as text: in src/ and app/ a label is
#     a platform TextLabel (plain from birth), never a bare QLabel, whose guess would lay out a
#     value that looks like markup and read the files its <img> names; for the same reason a box
#     of rich text is a platform RichTextBox, never a bare QTextEdit or QTextBrowser. A bare one
#     can be made in more ways than any pattern of construction lists (new, a variable, a smart
#     pointer, an alias, a typedef, a template argument, a line broken anywhere), so the names
#     themselves are refused, as whole words on any line, comments too: only the platform's
#     files that wrap these types (below) name them;
#   - the event loop turns only in the wait mechanism (platform/CommandWait.h), which keeps the
#     rest of the program still while a command waits: in src/ and app/ no other file calls
#     processEvents, makes a QEventLoop, calls exec() on a dialog, a menu, a drag or a loop, or
#     opens one of Qt's static modal boxes (QMessageBox::warning, QFileDialog::getOpenFileName,
#     ...). A query's exec() is no loop: a receiver declared as a QSqlQuery in the same file is
#     left alone. Comments are not read for this rule.
# Tests and benchmarks are held to the first rule only.
# Run as a script:
#   cmake -DROOT=<tree holding src/, app/, tests/, bench/> -DSUBSYSTEMS=<a,b,...>
#         -DWIDGET_DIRS=<Qt's widget include folders, comma separated> -P CheckIncludes.cmake
# Every fault is listed as "<file>:<line>: <kind>: <include>"; any fault fails the script.

cmake_minimum_required(VERSION 3.22)

if(NOT ROOT OR NOT SUBSYSTEMS)
  message(FATAL_ERROR "CheckIncludes.cmake needs ROOT and SUBSYSTEMS")
endif()
string(REPLACE "," ";" SUBSYSTEMS "${SUBSYSTEMS}")
string(REPLACE "," ";" WIDGET_DIRS "${WIDGET_DIRS}")

set(_faults "")
set(_count 0)

function(_fault file line kind what)
  file(RELATIVE_PATH _rel ${ROOT} ${file})
  set(_faults "${_faults}${_rel}:${line}: ${kind}: ${what}\n" PARENT_SCOPE)
endfunction()

# True (in `out`) when the header named <name> is one of Qt's widget headers.
function(_is_widget_header name out)
  set(${out} FALSE PARENT_SCOPE)
  if(name MATCHES "^(QtWidgets|QtPrintSupport)(/|$)")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  if(name MATCHES "/")
    return()
  endif()
  foreach(_d ${WIDGET_DIRS})
    if(EXISTS "${_d}/${name}" AND NOT IS_DIRECTORY "${_d}/${name}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# True when <path> (as included, "<subsystem>/...") names a window header: a file of the
# subsystem's own folder, neither in core/ nor in port/ nor its texts file.
function(_is_window_header path out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(_s ${SUBSYSTEMS})
    if(path MATCHES "^${_s}/(.*)$")
      set(_rest ${CMAKE_MATCH_1})
      if(NOT _rest MATCHES "^(core|port)/" AND NOT _rest MATCHES "^[A-Za-z]*Texts\\.h$")
        set(${out} ${_s} PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
endfunction()

function(_is_subsystem_header path out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(_s ${SUBSYSTEMS})
    if(path MATCHES "^${_s}/")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE _files LIST_DIRECTORIES false
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp"
     "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp")
# The probe trees hold the faults on purpose; they are checked by their own entries.
list(FILTER _files EXCLUDE REGEX "^${ROOT}/tests/boundaries/walls/")
list(SORT _files)
# The gate, the SVG preparation it calls, the image window's reader of several pages (which reads
# through the gate's reader), the allocation limit, the header judgements of the slide show (no
# pixel decoded) and the bitmap our own metafile reader builds after checking its size.
set(_raw_decoder_files src/imaging/core/PictureGuard.h src/imaging/core/PictureGuard.cpp
    src/imaging/core/SvgDocument.cpp src/imaging/core/ImageCodecs.cpp src/imaging/core/ImageTypes.cpp
    src/imaging/core/PictureHeader.cpp src/imaging/core/CodecUtil.cpp)
set(_raw_decoders "(QImageReader|QImage::fromData|QPixmap::fromData|loadFromData|QSvgRenderer|QSvgWidget|QMovie|QImageIOHandler|QImageIOPlugin)")
# The names of Qt's label and rich-text boxes as whole words, and the platform's files that wrap
# them: the plain label and the rich-text box themselves, the binding of a field to any label or
# text box (a picture holder is a label too), and the dialogs that make the labels of Qt's own
# boxes plain.
set(_bare_label "(^|[^A-Za-z0-9_])(QLabel)([^A-Za-z0-9_]|$)")
set(_bare_text_box "(^|[^A-Za-z0-9_])(QTextEdit|QTextBrowser)([^A-Za-z0-9_]|$)")
set(_bare_type_wrappers src/platform/TextLabel.h src/platform/RichTextBox.h src/platform/RichTextBox.cpp
    src/platform/BoundControl.h src/platform/BoundControl.cpp src/platform/DataControl.h
    src/platform/DataControl.cpp src/platform/Dialogs.cpp)

# The files of the wait mechanism, and what turns the event loop.
set(_loop_files src/platform/CommandWait.h src/platform/CommandWait.cpp src/platform/CommandWaitWidgets.cpp)
set(_loop_word "(^|[^A-Za-z0-9_])(processEvents|QEventLoop)([^A-Za-z0-9_]|$)")
set(_loop_static "(QMessageBox::(information|warning|critical|question|about|aboutQt)|QColorDialog::getColor|QFontDialog::getFont|QInputDialog::get[A-Za-z]+|QFileDialog::get[A-Za-z]+|Q[A-Za-z]*::exec)[ \t]*\\(")
set(_loop_member "([A-Za-z_][A-Za-z0-9_]*)[ \t]*(\\.|->)[ \t]*exec[ \t]*\\(")
set(_loop_bare "(^|[^A-Za-z0-9_.>:])(exec)[ \t]*\\([ \t]*\\)")

foreach(_file ${_files})
  file(RELATIVE_PATH _rel ${ROOT} ${_file})
  set(_loop_checked FALSE)
  set(_sql_names "")
  if(_rel MATCHES "^(src|app)/" AND NOT _rel IN_LIST _loop_files)
    set(_loop_checked TRUE)
    file(READ ${_file} _text)
    string(REGEX MATCHALL "QSqlQuery[ \t&]+[A-Za-z_][A-Za-z0-9_]*" _decls "${_text}")
    foreach(_d IN LISTS _decls)
      string(REGEX REPLACE "^QSqlQuery[ \t&]+" "" _d "${_d}")
      list(APPEND _sql_names ${_d})
    endforeach()
  endif()
  set(_raw_allowed TRUE)
  if(_rel MATCHES "^(src|app)/" AND NOT _rel IN_LIST _raw_decoder_files)
    set(_raw_allowed FALSE)
  endif()
  set(_bare_allowed TRUE)
  if(_rel MATCHES "^(src|app)/" AND NOT _rel IN_LIST _bare_type_wrappers)
    set(_bare_allowed FALSE)
  endif()
  # Where the file stands: its subsystem, and whether it is widget-free code.
  set(_own "")
  set(_part "")
  if(_rel MATCHES "^src/([^/]+)/(.*)$")
    set(_top ${CMAKE_MATCH_1})
    set(_inner ${CMAKE_MATCH_2})
    if(_top IN_LIST SUBSYSTEMS)
      set(_own ${_top})
      if(_inner MATCHES "^(core|port)/")
        set(_part ${CMAKE_MATCH_1})
      else()
        set(_part windows)
      endif()
    else()
      set(_part ${_top})
    endif()
  endif()
  set(_widget_free FALSE)
  if(_part STREQUAL "core" OR _part STREQUAL "port" OR _part STREQUAL "common")
    set(_widget_free TRUE)
  endif()

  file(STRINGS ${_file} _lines)
  set(_n 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _n "${_n} + 1")
    if(NOT _raw_allowed AND _line MATCHES "${_raw_decoders}")
      _fault(${_file} ${_n} "a raw picture decoder outside the picture gate" "${CMAKE_MATCH_1}")
      continue()
    endif()
    if(NOT _bare_allowed AND _line MATCHES "${_bare_label}")
      _fault(${_file} ${_n} "a label that guesses its text format, not a TextLabel" "${CMAKE_MATCH_2}")
    endif()
    if(NOT _bare_allowed AND _line MATCHES "${_bare_text_box}")
      _fault(${_file} ${_n} "a text box that reads the files its markup names, not a RichTextBox" "${CMAKE_MATCH_2}")
    endif()
    if(_loop_checked)
      # the code of the line, without a comment (a line of a block comment is all comment)
      set(_code "${_line}")
      if(_code MATCHES "^[ \t]*(//|/\\*|\\*)")
        set(_code "")
      endif()
      string(REGEX REPLACE "//.*$" "" _code "${_code}")
      if(_code MATCHES "${_loop_word}")
        _fault(${_file} ${_n} "the event loop turned outside the wait mechanism" "${CMAKE_MATCH_2}")
      elseif(_code MATCHES "${_loop_static}")
        _fault(${_file} ${_n} "the event loop turned outside the wait mechanism" "${CMAKE_MATCH_1}")
      elseif(_code MATCHES "${_loop_member}")
        if(NOT CMAKE_MATCH_1 IN_LIST _sql_names)
          _fault(${_file} ${_n} "the event loop turned outside the wait mechanism" "${CMAKE_MATCH_1}${CMAKE_MATCH_2}exec")
        endif()
      elseif(_code MATCHES "${_loop_bare}")
        _fault(${_file} ${_n} "the event loop turned outside the wait mechanism" "${CMAKE_MATCH_2}")
      endif()
    endif()
    if(NOT _line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(_name ${CMAKE_MATCH_2})
    if(_name MATCHES "(^|/)\\.\\.(/|$)")
      _fault(${_file} ${_n} "'..' in an include" "${_name}")
      continue()
    endif()
    if(_widget_free)
      _is_widget_header("${_name}" _w)
      if(_w)
        _fault(${_file} ${_n} "widget header in widget-free code" "${_name}")
        continue()
      endif()
    endif()
    _is_window_header("${_name}" _win)
    if(_win)
      if(_own AND NOT _win STREQUAL _own)
        _fault(${_file} ${_n} "window header of another subsystem" "${_name}")
      elseif(_own AND NOT _part STREQUAL "windows")
        _fault(${_file} ${_n} "window header in a ${_part}" "${_name}")
      endif()
    endif()
    if(_part STREQUAL "common" OR _part STREQUAL "platform")
      _is_subsystem_header("${_name}" _sub)
      if(_sub AND NOT (_part STREQUAL "platform" AND _name MATCHES "^imaging/core/"))
        _fault(${_file} ${_n} "subsystem header in src/${_part}" "${_name}")
      endif()
    endif()
  endforeach()
endforeach()

if(_faults)
  # One line per fault, unwrapped, so a reader (and a probe) finds each whole.
  message("${_faults}")
  message(FATAL_ERROR "Includes that cross a wall: see the list above.")
endif()
list(LENGTH _files _total)
message(STATUS "include walls: ${_total} files, no include crosses a wall")
