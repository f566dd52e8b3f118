# What a build tree does to its targets once all are defined (finish_targets(), called at the
# end of the top-level CMakeLists.txt):
#
# - Real-mode images are built with g++ whatever compiles the host code: where the host compiler
#   is another (clang), their compile and link commands go through realmode_gxx.sh.
# - With SANITIZE on, every host target is built with AddressSanitizer and
#   UndefinedBehaviorSanitizer; any report ends the program with a failure. Every host program
#   carries sanitizer_defaults.cpp: the leak suppressions of lsan_suppressions.txt and the
#   options, so that a test or fuzz target run by hand behaves as under CTest. SANITIZER_BUILD
#   is defined there for the few wall-clock limits that allow for the slower build.
# - With clang, SANITIZE also adds the coverage that libFuzzer steers by (fuzz/).
option(SANITIZE "Build the host code with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(FUZZING OFF)
if(SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(FUZZING ON)
endif()

set(SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(FUZZING)
  list(APPEND SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
endif()

# Every target defined in `dir` and the folders below it.
function(targets_below out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    targets_below(sub_targets ${sub})
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(finish_targets)
  if(SANITIZE)
    file(READ ${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.txt LSAN_SUPPRESSIONS)
    set(defaults ${PROJECT_BINARY_DIR}/sanitizer_defaults.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp.in ${defaults} @ONLY)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.txt)
  endif()
  targets_below(targets ${PROJECT_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(image ${target} REALMODE_IMAGE)
    if(image)
      if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(launcher sh ${PROJECT_SOURCE_DIR}/cmake/realmode_gxx.sh ${REALMODE_CXX})
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}"
                              CXX_LINKER_LAUNCHER "${launcher}")
      endif()
    elseif(SANITIZE AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE ${SANITIZER_FLAGS})
      target_compile_definitions(${target} PRIVATE SANITIZER_BUILD)
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${SANITIZER_FLAGS})
        target_sources(${target} PRIVATE ${defaults})
      endif()
    endif()
  endforeach()
endfunction()
