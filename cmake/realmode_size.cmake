# Prints the size of a real-mode image and of its code, the part behind the entry jump and the
# settings block, and fails when the code is larger than MAX_CODE_SIZE:
#   cmake -DIMAGE=<file> -DSETTINGS_SIZE=<bytes> -DMAX_CODE_SIZE=<bytes> -P realmode_size.cmake
file(SIZE ${IMAGE} bytes)
math(EXPR code "${bytes} - 3 - ${SETTINGS_SIZE}")
math(EXPR limit "${MAX_CODE_SIZE}")
get_filename_component(name ${IMAGE} NAME)
message(STATUS "real-mode image ${name}: ${bytes} bytes, ${code} of them code")
if(code GREATER limit)
  file(REMOVE ${IMAGE})
  message(FATAL_ERROR "real-mode image ${name}: its code takes ${code} bytes, more than the "
                      "${limit} it may take")
endif()
