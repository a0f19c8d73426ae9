# lnf_outside_own_folders(<out> <base> [NO_TESTS] <files>...)
# The files that lie in no sub-folder of <base> carrying a CMakeLists.txt of
# its own (such a folder builds its own targets), and with NO_TESTS in no
# tests/ folder either.
function(lnf_outside_own_folders out base)
  cmake_parse_arguments(O "NO_TESTS" "" "" ${ARGN})
  set(kept)
  foreach(f ${O_UNPARSED_ARGUMENTS})
    file(RELATIVE_PATH rel ${base} ${f})
    if(O_NO_TESTS AND rel MATCHES "(^|/)tests/")
      continue()
    endif()
    get_filename_component(d ${rel} DIRECTORY)
    set(skip FALSE)
    while(d)
      if(EXISTS ${base}/${d}/CMakeLists.txt)
        set(skip TRUE)
        break()
      endif()
      get_filename_component(d ${d} DIRECTORY)
    endwhile()
    if(NOT skip)
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# lnf_library(NAME <target> [DEPS <targets>...])
# One shared library per source folder: every .cpp below the folder except
# tests/ and sub-folders that carry a CMakeLists.txt of their own.
# Shared, so that the registration tables filled at load time are always linked in.
function(lnf_library)
  cmake_parse_arguments(L "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  lnf_outside_own_folders(kept ${CMAKE_CURRENT_SOURCE_DIR} NO_TESTS ${srcs})
  add_library(${L_NAME} SHARED ${kept})
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
  set_target_properties(${L_NAME} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# lnf_tests(NAME <target> [DEPS <targets>...])
# One GoogleTest binary from tests/*.cpp of the current folder, except those in
# sub-folders of tests/ that carry a CMakeLists.txt of their own.
function(lnf_tests)
  cmake_parse_arguments(T "" "NAME" "DEPS" ${ARGN})
  if(NOT LNF_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  lnf_outside_own_folders(srcs ${CMAKE_CURRENT_SOURCE_DIR}/tests ${found})
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
      LNF_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      LNF_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "TZ=UTC")
endfunction()
