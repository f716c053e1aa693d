# Shared build helpers.

# velk_library(name SOURCES ... DEPS ...): one library per folder, with Qt precompiled; shared unless
# VELK_SHARED_LIBS is off.
function(velk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(VELK_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE
    <QtCore/QString> <QtCore/QVariant> <QtCore/QDate> <QtCore/QDateTime>
    <QtWidgets/QWidget> <vector> <string> <memory> <optional>)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# velk_test(name SOURCES ... DEPS ... [MANUAL]): one GoogleTest executable, run offscreen by CTest;
# a MANUAL one is built only, its folder registering how it runs.
function(velk_test name)
  cmake_parse_arguments(ARG "MANUAL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # Folders relative to the test's own folder (its working directory, see TestMain.cpp): absolute
  # ones would differ per clone and miss the compiler cache.
  file(RELATIVE_PATH source_dir ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  file(RELATIVE_PATH binary_dir ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_BINARY_DIR})
  foreach(dir source_dir binary_dir)
    string(REGEX REPLACE "/$" "" ${dir} "${${dir}}")
    if(${dir} STREQUAL "")
      set(${dir} .)
    endif()
  endforeach()
  target_compile_definitions(${name} PRIVATE
    VELK_SOURCE_DIR="${source_dir}" VELK_BINARY_DIR="${binary_dir}"
    VELK_TEMPLATE_DIR="${binary_dir}/test-data")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(TARGET velk_test_template)
    add_dependencies(${name} velk_test_template)
  endif()
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QtCore/QString> <QtWidgets/QWidget>)
  if(ARG_MANUAL)
    return()
  endif()
  velk_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 300)
endfunction()

# velk_discover_tests(target [WORKING_DIRECTORY dir] [TIMEOUT seconds] [LABELS ...]): registers each
# GoogleTest case of the target with CTest, offscreen and in the C.UTF-8 locale (TestMain.cpp switches
# to VELK_TEST_LOCALE when set). The properties are set by a file included after the discovered tests:
# a list value passed through gtest_discover_tests' PROPERTIES splits into separate arguments and
# the whole set is lost.
function(velk_discover_tests target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TIMEOUT" "LABELS" ${ARGN})
  set(extra "")
  if(ARG_WORKING_DIRECTORY)
    set(extra WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  endif()
  gtest_discover_tests(${target} ${extra} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_TESTS)
  set(properties " ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8]==]")
  if(ARG_TIMEOUT)
    string(APPEND properties " TIMEOUT ${ARG_TIMEOUT}")
  endif()
  if(ARG_LABELS)
    string(APPEND properties " LABELS [==[${ARG_LABELS}]==]")
  endif()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${file}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES${properties})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
