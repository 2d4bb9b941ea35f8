# The fuzz targets of fuzz/ need clang and its libFuzzer runtime (Debian: clang and
# libclang-rt-dev). Where both work, fuzz/ is built beside the game as a project of its own with
# clang, and each target gets a smoke test: a few seconds of fuzzing from its seed corpus.

option(HINTCUBE_FUZZ "Build the fuzz targets with clang and run a few seconds of each as a test" ON)

function(hintcube_fuzz_targets)
  if(NOT HINTCUBE_FUZZ)
    return()
  endif()
  find_program(HINTCUBE_CLANGXX NAMES clang++ clang++-14)
  if(NOT HINTCUBE_CLANGXX)
    message(STATUS "Fuzz targets: not built, there is no clang++ (install clang and libclang-rt-dev)")
    return()
  endif()
  # A compiler can be there without the fuzzer runtime: try a tiny target once.
  set(probe_dir "${CMAKE_BINARY_DIR}/fuzz-probe")
  file(MAKE_DIRECTORY "${probe_dir}")
  file(WRITE "${probe_dir}/probe.cpp"
       "#include <cstddef>\n#include <cstdint>\n"
       "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(COMMAND "${HINTCUBE_CLANGXX}" -fsanitize=fuzzer,address,undefined probe.cpp -o probe
                  WORKING_DIRECTORY "${probe_dir}" RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT probe_result EQUAL 0)
    message(STATUS "Fuzz targets: not built, ${HINTCUBE_CLANGXX} cannot link libFuzzer (install libclang-rt-dev)")
    return()
  endif()

  include(ExternalProject)
  ExternalProject_Add(hintcube_fuzz
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/fuzz"
    BINARY_DIR "${CMAKE_BINARY_DIR}/fuzz"
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${HINTCUBE_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE)  # its own build decides what changed in the sources it shares

  file(GLOB targets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/fuzz/*.cpp")
  foreach(source IN LISTS targets)
    get_filename_component(name "${source}" NAME_WE)
    add_test(NAME Fuzz.${name} COMMAND "${PROJECT_SOURCE_DIR}/scripts/fuzz" 3 ${name})
    set_tests_properties(Fuzz.${name} PROPERTIES
      ENVIRONMENT "HINTCUBE_FUZZ_BIN=${CMAKE_BINARY_DIR}/fuzz;HINTCUBE_FUZZ_WORK=${CMAKE_BINARY_DIR}/fuzz-smoke"
      TIMEOUT 120)
  endforeach()
endfunction()
