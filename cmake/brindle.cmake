# brindle_area(NAME [DEPS lib...]): a static library of every .cpp in the
# calling folder. An area with no sources yet is an interface library, so
# the others can name it before it has code.
function(brindle_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE brindle_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# brindle_tests(NAME [DEPS lib...]): one GoogleTest program of every .cpp in
# the calling folder and its subfolders, its tests registered with CTest.
# Tests run in the build folder's scratch space; the test support library
# (tests/support) gives them the fakes, fixtures and the brindle runner.
function(brindle_tests name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  # A subfolder with a CMakeLists.txt of its own makes its own program.
  file(GLOB_RECURSE own_lists "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(list ${own_lists})
    get_filename_component(sub ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${sub}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${A_DEPS} brindle_test_support brindle_warnings GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  # The test programs named in BRINDLE_TESTS_ON_BOTH_CORES run 8086 programs
  # through the brindle and brindle-pc binaries: their tests are registered
  # once more, as NAME.interpreter with the label "interpreter", with
  # BRINDLE_CPU=interpreter, so those programs run on the reference core too.
  # They run in a folder of their own, where their scratch folders do not
  # meet those of the first registration.
  if(name IN_LIST BRINDLE_TESTS_ON_BOTH_CORES)
    set(work "${CMAKE_CURRENT_BINARY_DIR}/on-interpreter")
    file(MAKE_DIRECTORY "${work}")
    gtest_discover_tests(${name} TEST_SUFFIX ".interpreter" DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY "${work}"
      PROPERTIES TIMEOUT 300 ENVIRONMENT BRINDLE_CPU=interpreter LABELS interpreter)
  endif()
endfunction()

# brindle_nasm(SOURCE OUTPUT): assembles an 8086 program with nasm into a
# flat binary, in 8086 mode and with the include files that the test
# programs, the examples and the benchmarks share (asm/include), rebuilt
# when any of those files changes.
find_program(NASM nasm REQUIRED)
file(GLOB BRINDLE_ASM_INCLUDES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/asm/include/*.inc")
function(brindle_nasm src out)
  set(inc "${PROJECT_SOURCE_DIR}/asm/include")
  get_filename_component(out_dir ${out} DIRECTORY)
  get_filename_component(stem ${src} NAME_WE)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
    COMMAND ${NASM} -f bin -p "${inc}/cpu8086.inc" -i "${inc}/" -o ${out} ${src}
    DEPENDS ${src} ${BRINDLE_ASM_INCLUDES}
    COMMENT "nasm ${stem}")
endfunction()
