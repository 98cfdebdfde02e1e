# Project-wide build settings and the helpers every folder uses.

set(QB_WARNINGS -Wall -Wextra -Wnon-virtual-dtor -Wno-missing-field-initializers)
# GCC 12 reports impossible overlaps inside std::basic_string when inlining at -O2
# (a known false positive of its -Wrestrict); clang has no such warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND QB_WARNINGS -Wno-restrict -Wshadow=local)
endif()
if(QB_WERROR)
  list(APPEND QB_WARNINGS -Werror)
endif()

if(QB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QB_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Only targets that link Qt themselves run moc, so the Qt-free cores build without it.
function(qb_moc_if_qt name)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^Qt6::")
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# qb_library(NAME SOURCES ... [INTERNAL ...] DEPS ...): one library per source folder,
# named qb_<folder>. INTERNAL names the headers the library keeps to itself: only its own
# folder, its tests, fuzz targets and benchmarks may include them (scripts/check-includes,
# run by ctest, holds everyone else to its other, public headers).
function(qb_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INTERNAL;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  list(TRANSFORM ARG_INTERNAL PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  set_property(GLOBAL APPEND PROPERTY QB_INTERNAL_HEADERS ${ARG_INTERNAL})
  qb_moc_if_qt(${name} ${ARG_DEPS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${QB_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qb_test(NAME SOURCES ... DEPS ...): a GoogleTest executable whose cases ctest lists one by one.
function(qb_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qb_moc_if_qt(${name} ${ARG_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${QB_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
