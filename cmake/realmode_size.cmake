# Prints the size of a real-mode image and of its code, the part behind the entry jump and the
# settings block: cmake -DIMAGE=<file> -DSETTINGS_SIZE=<bytes> -P realmode_size.cmake
file(SIZE ${IMAGE} bytes)
math(EXPR code "${bytes} - 3 - ${SETTINGS_SIZE}")
get_filename_component(name ${IMAGE} NAME)
message(STATUS "real-mode image ${name}: ${bytes} bytes, ${code} of them code")
