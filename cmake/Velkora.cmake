# Shared build helpers.

# One precompiled header for every library and one for every test executable: each is some 190 MB
# and takes as long to make as a few sources, so a header per target would cost a build dozens of
# both. A target reusing one compiles with the same flags (position-independent code like a library).
set(VELK_PCH_SOURCE ${PROJECT_BINARY_DIR}/velk_pch.cpp)
if(NOT EXISTS ${VELK_PCH_SOURCE})
  file(WRITE ${VELK_PCH_SOURCE} "// The precompiled headers' own translation unit.\n")
endif()
add_library(velk_library_pch STATIC ${VELK_PCH_SOURCE})
set_target_properties(velk_library_pch PROPERTIES POSITION_INDEPENDENT_CODE ${VELK_SHARED_LIBS} UNITY_BUILD OFF)
target_link_libraries(velk_library_pch PRIVATE Qt6::Widgets)
target_precompile_headers(velk_library_pch PRIVATE
  <QtCore/QString> <QtCore/QVariant> <QtCore/QDate> <QtCore/QDateTime>
  <QtWidgets/QWidget> <vector> <string> <memory> <optional>)
target_compile_options(velk_library_pch PRIVATE -Wall -Wextra)
add_library(velk_test_pch STATIC ${VELK_PCH_SOURCE})
set_target_properties(velk_test_pch PROPERTIES UNITY_BUILD OFF)
target_link_libraries(velk_test_pch PRIVATE GTest::gtest Qt6::Widgets Qt6::Test)
target_precompile_headers(velk_test_pch PRIVATE <gtest/gtest.h> <QtCore/QString> <QtWidgets/QWidget>)

# velk_include_subfolders(target PUBLIC|PRIVATE): every folder below the current source folder that holds
# a header goes on the target's include path, so a file includes another of its library (or test
# executable) by its bare name, wherever in the library's feature folders it lies.
function(velk_include_subfolders target scope)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
  set(folders "")
  foreach(header ${headers})
    get_filename_component(folder ${header} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  if(folders)
    target_include_directories(${target} ${scope} ${folders})
  endif()
endfunction()

# velk_library(name SOURCES ... DEPS ... [CORE_ONLY]): one library per folder, with Qt precompiled;
# shared unless VELK_SHARED_LIBS is off. CORE_ONLY: a library on Qt's core module alone.
function(velk_library name)
  cmake_parse_arguments(ARG "CORE_ONLY" "" "SOURCES;DEPS" ${ARGN})
  if(VELK_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
    # Installed side by side, each finds the others in its own folder.
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
    set_property(GLOBAL APPEND PROPERTY VELK_INSTALLED_LIBRARIES ${name})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  velk_include_subfolders(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_CORE_ONLY)
    # Without Qt's GUI module the shared header does not apply (the compiler checks QT_GUI_LIB).
    target_precompile_headers(${name} PRIVATE
      <QtCore/QString> <QtCore/QVariant> <QtCore/QDate> <QtCore/QDateTime> <vector> <string> <memory> <optional>)
  else()
    target_precompile_headers(${name} REUSE_FROM velk_library_pch)
  endif()
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# velk_test(name SOURCES ... DEPS ... [MANUAL] [SHARDS n]): one GoogleTest executable, run offscreen by
# CTest in shards (see velk_add_test_shards); a MANUAL one is built only, its folder registering how it
# runs.
function(velk_test name)
  cmake_parse_arguments(ARG "MANUAL" "SHARDS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  # TestMain runs the program's application object (velk_ui).
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velk_ui GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets)
  # Every report page a test generates goes through the layout check.
  set(report_deps ${ARG_DEPS})
  list(REMOVE_ITEM report_deps velk_db velk_os velk_ui)
  if(report_deps)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ReportLayoutCheck.cpp)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/ReportLayoutCheck.cpp PROPERTIES
                                SKIP_UNITY_BUILD_INCLUSION ON)
    target_link_libraries(${name} PRIVATE velk_report)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_CURRENT_SOURCE_DIR})
  velk_include_subfolders(${name} PRIVATE)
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
  # Restores run in the restore tool's process.
  if(TARGET velkora-restore)
    add_dependencies(${name} velkora-restore)
  endif()
  target_precompile_headers(${name} REUSE_FROM velk_test_pch)
  if(ARG_MANUAL)
    return()
  endif()
  set(shards ${ARG_SHARDS})
  if(NOT shards)
    # About eight cases a process, counted from the sources' test macros.
    set(cases 0)
    foreach(source ${ARG_SOURCES})
      file(STRINGS ${source} macros REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
      list(LENGTH macros count)
      math(EXPR cases "${cases} + ${count}")
    endforeach()
    math(EXPR shards "(${cases} + 7) / 8")
  endif()
  velk_add_test_shards(${name} SHARDS ${shards} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 900)
endfunction()

# velk_relinks_with_registry(target): a test whose cases are the windows the libraries register is
# relinked when one of those libraries is rebuilt, so that its cases are listed again.
function(velk_relinks_with_registry target)
  if(NOT VELK_SHARED_LIBS)
    return()
  endif()
  get_target_property(registering velk_registry LINK_LIBRARIES)
  foreach(lib velk_registry ${registering})
    if(TARGET ${lib})
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${lib}>)
    endif()
  endforeach()
endfunction()

# velk_add_test_shards(target [NAME prefix] SHARDS n [WORKING_DIRECTORY dir] [TIMEOUT seconds]
#                      [RESOURCE_LOCK name] [LABELS ...] [ENVIRONMENT ...]):
# registers the target's GoogleTest cases with CTest as n entries "prefix/i", each one process running
# its share of the cases (GoogleTest's sharding),
# offscreen and in the C.UTF-8 locale (TestMain.cpp switches to VELK_TEST_LOCALE when set). Every case
# runs once, in one shard; a process starts Qt and the database engine once for all its cases. With
# VELK_TEST_RESULTS set to a folder, each entry writes its cases' results there (TestMain.cpp). Entries
# with one RESOURCE_LOCK never run at the same time.
function(velk_add_test_shards target)
  cmake_parse_arguments(ARG "" "NAME;SHARDS;WORKING_DIRECTORY;TIMEOUT;RESOURCE_LOCK" "LABELS;ENVIRONMENT"
                        ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 1)
    set(ARG_SHARDS 1)
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(test ${ARG_NAME}/${index})
    add_test(NAME ${test} COMMAND ${target} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set(environment QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 GTEST_TOTAL_SHARDS=${ARG_SHARDS}
                    GTEST_SHARD_INDEX=${index} VELK_TEST_NAME=${test} ${ARG_ENVIRONMENT})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
    if(ARG_TIMEOUT)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_LABELS)
      set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_RESOURCE_LOCK)
      set_tests_properties(${test} PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
  endforeach()
endfunction()
